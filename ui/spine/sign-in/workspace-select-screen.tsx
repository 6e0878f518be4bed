import { useState } from "react";
import { useTranslation } from "react-i18next";
import { BrandHeading } from "@/components/brand-heading";
import { Button } from "@/components/button";
import { RadioList } from "@/components/choices";
import { Checkbox } from "@/components/fields";
import { Notice } from "@/components/notice";
import type { WorkspaceList } from "../records";
import { useAction } from "../use-action";
import { preferredWorkspaceId, uniqueWorkspaces } from "../workspaces";
import { enterWorkspace } from "./session";

const TYPE_LABELS = [
  ["enterprise", "workspaceSelect.typeEnterprise"],
  ["team", "workspaceSelect.typeTeam"],
  ["personal", "workspaceSelect.typePersonal"],
  ["", "workspaceSelect.typeWorkspace"],
] as const;

export function WorkspaceSelectScreen({ list }: { list: WorkspaceList }) {
  const { t } = useTranslation();
  const [picked, setPicked] = useState<string>();
  const [remember, setRemember] = useState(false);
  const enter = useAction(enterWorkspace);
  const chosen = picked ?? preferredWorkspaceId(list);

  const options = uniqueWorkspaces(list).map(({ id, name, type, role }) => {
    const typeLabel = TYPE_LABELS.find(([known]) => known === type.toLowerCase())?.[1];
    return {
      value: id,
      label: name,
      detail: `${typeLabel ? t(typeLabel) : type} · ${role || t("workspaceSelect.roleMember")}`,
    };
  });

  return (
    <div
      data-testid="workspace-select"
      data-tarvel-ui-ready="workspace"
      className="flex h-full flex-col overflow-y-auto"
    >
      <main className="container">
        <BrandHeading />
        <div className="login-form">
          <h2 className="font-semibold">{t("workspaceSelect.title")}</h2>
          <p className="hint -mt-1 mb-1">{t("workspaceSelect.description")}</p>
          <RadioList label={t("workspaceSelect.title")} options={options} value={chosen} onChange={setPicked} />
          {enter.error && <Notice tone="error">{enter.error}</Notice>}
          <Checkbox
            className="self-start px-3.25"
            label={t("workspaceSelect.remember")}
            checked={remember}
            onChange={(event) => setRemember(event.target.checked)}
          />
          <Button busy={enter.busy} disabled={!chosen} onClick={() => chosen && enter.run(chosen, remember)}>
            {t(enter.busy ? "workspaceSelect.entering" : "workspaceSelect.enter")}
          </Button>
        </div>
      </main>
    </div>
  );
}
