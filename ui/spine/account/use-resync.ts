import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { invokeCommand, invokeWithResult } from "../commands";
import { errorText, ignore } from "../error-text";
import { ADMIN_BASE_URL } from "../settings";
import { useAction } from "../use-action";
import { sendWindowEvent } from "../window-events";

const STATUS_MS = 6000;

/** A resync that the user asked for, which also takes Codex back after a hand-off. */
export function useResync() {
  const { t } = useTranslation();
  const [status, setStatus] = useState<{ ok: boolean; text: string }>();

  useEffect(() => {
    if (!status) return;
    const timer = setTimeout(() => setStatus(undefined), STATUS_MS);
    return () => clearTimeout(timer);
  }, [status]);

  const { run, busy } = useAction(async () => {
    setStatus(undefined);
    await invokeCommand("clear_handoff").catch(ignore);
    try {
      const result = await invokeWithResult("resync_config", { adminUrl: ADMIN_BASE_URL });
      const { workspace_id, base_url, models, codex_refusals: refusals = [] } = result;
      const workspace = workspace_id ?? t("loggedIn.defaultWorkspace");
      if (refusals.length > 0)
        setStatus({ ok: false, text: t("loggedIn.resyncRefused", { why: refusals.join("\n") }) });
      else setStatus({ ok: true, text: t("loggedIn.resyncDone", { workspace, base: base_url, models }) });
      sendWindowEvent("tarvel:refresh-account");
    } catch (failure) {
      setStatus({ ok: false, text: t("shell.footer.resyncFailed", { msg: errorText(failure) }) });
    }
  });

  return { run, busy, status };
}
