import { useState } from "react";
import { useTranslation } from "react-i18next";
import { showAlert } from "@/components/alerts";
import { Button } from "@/components/button";
import { Card, RowCard, SettingRow } from "@/components/card";
import { Input, Textarea } from "@/components/fields";
import { Section } from "@/components/page";
import { StatusDot } from "@/components/status-dot";
import { useAppData, useAppDataStore } from "@/spine/data/data-provider";
import { errorText } from "@/spine/error-text";
import { useAction } from "@/spine/use-action";
import { saveAgentsMd, saveWorkdir, toggleAutoUpdate } from "./changes";
import { useSave } from "./use-save";

const TEXTS = { keyPrefix: "software" } as const;

export function TakeoverCard() {
  const { t } = useTranslation("translation", TEXTS);
  const { autoUpdate } = useAppData().codex;
  const toggle = useAction(() => toggleAutoUpdate(autoUpdate).catch((failure) => showAlert(errorText(failure))));
  return (
    <Section title={t("takeoverSection")}>
      <RowCard>
        <SettingRow
          title={
            <>
              {t("codexAutoUpdate")}
              <span className="inline-flex items-center gap-1.5 font-normal text-muted-ink text-xs">
                <StatusDot status={autoUpdate ? "warn" : "ok"} />
                {t(autoUpdate ? "unmanaged" : "pausedManaged")}
              </span>
            </>
          }
          description={t("takeoverDesc")}
        >
          <Button
            variant="outline"
            size="sm"
            data-testid="shell-takeover-auto-update"
            busy={toggle.busy}
            onClick={() => toggle.run()}
          >
            {t(autoUpdate ? "takeover" : "takenOver")}
          </Button>
        </SettingRow>
      </RowCard>
    </Section>
  );
}

/** What the user types, until it is saved; then what the program read back. */
function useDraft(saved: string | undefined) {
  const [draft, setDraft] = useState<string>();
  return { value: draft ?? saved ?? "", change: setDraft, forget: () => setDraft(undefined) };
}

export function AgentsMdCard() {
  const { t } = useTranslation("translation", TEXTS);
  const store = useAppDataStore();
  const draft = useDraft(useAppData().codexSettings.agentsMd);
  const save = useSave(async () => {
    await saveAgentsMd(store, draft.value);
    draft.forget();
    return "";
  });
  return (
    <Section title={t("agentsSection")}>
      <Card className="flex flex-col gap-2">
        <h3 className="font-medium text-sm">AGENTS.md</h3>
        <p className="text-muted-foreground text-xs">{t("agentsDesc")}</p>
        <Textarea
          rows={4}
          aria-label="AGENTS.md"
          data-testid="shell-agents-md"
          placeholder={t("agentsPlaceholder")}
          value={draft.value}
          onChange={(event) => draft.change(event.target.value)}
        />
        <SaveLine testId="shell-agents-save" {...save} />
      </Card>
    </Section>
  );
}

export function WorkdirCard() {
  const { t } = useTranslation();
  const store = useAppDataStore();
  const draft = useDraft(useAppData().codexSettings.workdir);
  const save = useSave(async () => {
    const message = await saveWorkdir(store, draft.value);
    if (message !== undefined) draft.forget();
    return message;
  });
  return (
    <Section title={t("software.workdirSection")}>
      <Card className="flex flex-col gap-2">
        <h3 className="font-medium text-sm">{t("codex.workdir")}</h3>
        <p className="text-muted-foreground text-xs">{t("software.workdirDesc")}</p>
        <Input
          aria-label={t("codex.workdir")}
          data-testid="shell-workdir"
          placeholder={t("software.workdirPlaceholder")}
          value={draft.value}
          onChange={(event) => draft.change(event.target.value)}
        />
        <SaveLine testId="shell-workdir-save" {...save} />
      </Card>
    </Section>
  );
}

function SaveLine({ testId, run, busy, status }: ReturnType<typeof useSave> & { testId: string }) {
  const { t } = useTranslation("translation", TEXTS);
  return (
    <div className="flex flex-wrap items-center gap-x-3 gap-y-1">
      <Button variant="outline" size="sm" data-testid={testId} busy={busy} onClick={() => run()}>
        {t(busy ? "saving" : "save")}
      </Button>
      {status && (
        <p role="status" className={status.failed ? "text-destructive-ink text-xs" : "text-muted-ink text-xs"}>
          {status.text}
        </p>
      )}
    </div>
  );
}
