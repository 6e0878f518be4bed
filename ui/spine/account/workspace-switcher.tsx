import { ArrowLeftRight, Check } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "@/components/button";
import { MenuItem } from "@/components/menu";
import { Notice } from "@/components/notice";
import { Spinner } from "@/components/spinner";
import { useAppData } from "../data/data-provider";
import type { WorkspaceSwitch } from "./use-workspace-switch";

/** The menu scrolls in a small window, and what has just appeared may be out of sight. */
function reveal(element: HTMLElement | null): void {
  element?.scrollIntoView({ block: "nearest" });
}

export function WorkspaceSwitcher({ entries, currentId, switchingTo, error, switchTo }: WorkspaceSwitch) {
  const { t } = useTranslation();
  const [expanded, setExpanded] = useState(false);
  const [wishedId, setWishedId] = useState<string>();
  if (entries.length < 2) return null;

  async function confirm(id: string) {
    setWishedId(undefined);
    if (await switchTo(id)) setExpanded(false);
  }

  return (
    <>
      <MenuItem
        icon={ArrowLeftRight}
        data-testid="workspace-switcher"
        aria-expanded={expanded}
        onClick={() => setExpanded(!expanded)}
      >
        {t("shell.footer.switchWorkspace")}
        <span className="ml-auto truncate text-muted-ink text-xs">
          {entries.find(({ id }) => id === currentId)?.name}
        </span>
      </MenuItem>
      {expanded && (
        <div ref={reveal} className="ml-4 max-h-48 overflow-y-auto border-l pl-2">
          {entries.map(({ id, name }) => (
            <MenuItem
              key={id}
              disabled={switchingTo !== undefined}
              aria-pressed={id === (wishedId ?? currentId)}
              aria-current={id === currentId}
              onClick={() => setWishedId(id === currentId ? undefined : id)}
            >
              <span className="flex-1 truncate text-left">{name}</span>
              {id === switchingTo && <Spinner />}
              {id === currentId && <Check className="text-brand" />}
            </MenuItem>
          ))}
        </div>
      )}
      {wishedId && <Confirmation onConfirm={() => confirm(wishedId)} onCancel={() => setWishedId(undefined)} />}
      {error && (
        <Notice ref={reveal} tone="error" className="m-1">
          {error.chatgptMode
            ? t("shell.footer.switchWorkspaceChatgptMode")
            : t("shell.footer.switchWorkspaceFailed", { msg: error.text })}
        </Notice>
      )}
    </>
  );
}

function Confirmation({ onConfirm, onCancel }: { onConfirm(): void; onCancel(): void }) {
  const { t } = useTranslation();
  const variant = useAppData().codex.running ? "" : "NoRestart";
  return (
    <Notice ref={reveal} className="m-1 text-foreground">
      {t(`shell.footer.switchWorkspaceConfirm${variant}`)}
      <div className="mt-2 flex justify-end gap-2">
        <Button variant="outline" size="xs" onClick={onCancel}>
          {t("common.cancel")}
        </Button>
        <Button size="xs" data-testid="switch-workspace-confirm" onClick={onConfirm}>
          {t(`shell.footer.switchWorkspaceConfirmYes${variant}`)}
        </Button>
      </div>
    </Notice>
  );
}
