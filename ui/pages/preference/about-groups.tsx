import { useTranslation } from "react-i18next";
import { Button } from "@/components/button";
import { SettingRow } from "@/components/card";
import { useAppVersion } from "@/spine/app-version";
import { useAppData } from "@/spine/data/data-provider";
import { useStore } from "@/spine/store";
import { appUpdate, checkAppUpdate } from "@/spine/updates/app-update";
import { CancelUpdateButton } from "@/spine/updates/cancel-update";
import { describeLastCheck, formatCheckTime, useLastUpdateCheck } from "@/spine/updates/last-check";
import { useCleanup } from "./cleanup";
import { FeedbackWidget } from "./feedback-widget";
import { ComingSoonRow } from "./rows";
import { useFeedback } from "./use-feedback";

function useVersionText(): string {
  const version = useAppVersion();
  return version ? `tarvel v${version}` : "tarvel";
}

export function UpdatesGroup() {
  const { t } = useTranslation();
  const { status, busy } = useStore(appUpdate);
  const lastCheck = useLastUpdateCheck();
  return (
    <>
      <SettingRow
        title={t("footer.checkUpdate")}
        description={<span data-testid="update-status">{status?.() ?? t("footer.checkUpdateTitle")}</span>}
      >
        <Button variant="outline" size="sm" busy={busy} onClick={() => checkAppUpdate("interactive")}>
          {t(busy ? "update.checking" : "preference.rows.checkUpdate")}
        </Button>
        <CancelUpdateButton size="sm" />
      </SettingRow>
      <SettingRow title={t("update.lastCheckedLabel")}>
        <span className="text-muted-ink text-xs" title={formatCheckTime(lastCheck)}>
          {describeLastCheck(lastCheck)}
        </span>
      </SettingRow>
      <SettingRow title={t("preference.rows.currentVersion")}>
        <span className="font-mono text-muted-ink text-xs">{useVersionText()}</span>
      </SettingRow>
    </>
  );
}

export function AboutGroup() {
  const { t } = useTranslation("translation", { keyPrefix: "preference.rows" });
  const codexVersion = useAppData().codex.version;
  const feedback = useFeedback();
  const versions = useVersionText() + (codexVersion ? ` · Codex ${codexVersion}` : "");

  return (
    <>
      <SettingRow title={t("version")}>
        <span data-testid="about-version" className="font-mono text-muted-ink text-xs">
          {versions}
        </span>
      </SettingRow>
      <ComingSoonRow label="preference.rows.privacyPolicy" />
      <SettingRow
        title={t("feedback")}
        description={
          feedback.error ? <span className="text-destructive-ink">{feedback.error}</span> : t("feedbackDesc")
        }
      >
        <Button variant="outline" size="sm" busy={feedback.busy} onClick={feedback.request}>
          {t("openFeedback")}
        </Button>
        {feedback.token && (
          <FeedbackWidget
            key={feedback.token}
            token={feedback.token}
            open={feedback.open}
            onOpenChange={feedback.setOpen}
          />
        )}
      </SettingRow>
      <CleanupRow />
    </>
  );
}

function CleanupRow() {
  const { t } = useTranslation();
  const cleanup = useCleanup();
  const description = cleanup.failureText ? (
    <span role="alert" className="text-destructive-ink">
      {cleanup.failureText}
    </span>
  ) : (
    t("preference.rows.uninstallDesc")
  );

  return (
    <SettingRow title={t("preference.rows.uninstall")} description={description}>
      {cleanup.confirming ? (
        <>
          <Button variant="destructive" size="sm" busy={cleanup.busy} onClick={cleanup.confirm}>
            {t(cleanup.busy ? "preference.rows.uninstalling" : "preference.rows.uninstallConfirm")}
          </Button>
          <Button variant="outline" size="sm" disabled={cleanup.busy} onClick={cleanup.cancel}>
            {t("common.cancel")}
          </Button>
        </>
      ) : (
        <Button
          variant="destructive"
          size="sm"
          className="h-auto min-h-7 shrink whitespace-normal py-1 text-left"
          onClick={cleanup.ask}
        >
          {t("preference.rows.uninstall")}
        </Button>
      )}
    </SettingRow>
  );
}
