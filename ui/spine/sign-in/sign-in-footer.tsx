import { useTranslation } from "react-i18next";
import { showAlert } from "@/components/alerts";
import { Button } from "@/components/button";
import { useAppVersion } from "../app-version";
import { codexState, updateCodex } from "../codex/status";
import { errorText } from "../error-text";
import { ADMIN_BASE_URL } from "../settings";
import { useStore } from "../store";
import { appUpdate, checkAppUpdate } from "../updates/app-update";
import { CancelUpdateButton } from "../updates/cancel-update";
import { describeLastCheck, formatCheckTime, useLastUpdateCheck } from "../updates/last-check";
import { useAction } from "../use-action";
import { session } from "./session";

export function SignInFooter() {
  const { t } = useTranslation();
  const version = useAppVersion();
  const { applyOutcome } = useStore(session);
  const { status, busy } = useStore(appUpdate);
  const lastCheck = useLastUpdateCheck();
  const configured = applyOutcome ? { applied: t("footer.codexConfigured"), failed: "⚠️" }[applyOutcome] : "…";

  return (
    <footer className="footer">
      <p>
        {version ? `v${version}` : "tarvel"} · admin {ADMIN_BASE_URL} · Codex {configured} ·{" "}
        <Button
          variant="link"
          size="inline"
          title={t("footer.checkUpdateTitle")}
          onClick={() => checkAppUpdate("interactive")}
        >
          {t("footer.checkUpdate")}
        </Button>
        <span role="status">{status && ` · ${status()}`}</span>
        {busy && " · "}
        <CancelUpdateButton variant="link" size="inline" />
      </p>
      <p title={formatCheckTime(lastCheck)}>{describeLastCheck(lastCheck)}</p>
      <CodexLine />
    </footer>
  );
}

function CodexLine() {
  const { t } = useTranslation();
  const { status, update } = useStore(codexState);
  const updating = useAction(() =>
    updateCodex().catch((failure) => showAlert(t("update.failed", { msg: errorText(failure) }))),
  );

  // The line keeps its height, so that the form does not jump when the status arrives.
  if (!status) return <p>&nbsp;</p>;
  return (
    <p>
      {status.installed
        ? t("footer.codexLine", {
            version: status.version || "?",
            run: t(status.running ? "codex.running" : "codex.notRunning"),
            auto: t(status.auto_update ? "codex.on" : "codex.paused"),
          })
        : t("shell.health.codexNotInstalled")}
      {update?.update_available && (
        <>
          {` · ${t("footer.newVersion", { version: update.latest ?? "?" })} `}
          <Button variant="link" size="inline" disabled={updating.busy} onClick={() => updating.run()}>
            {t(updating.busy ? "footer.updating" : "footer.oneClickUpdate")}
          </Button>
        </>
      )}
    </p>
  );
}
