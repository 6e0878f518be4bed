import { useEffect } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "@/components/button";
import { Dialog } from "@/components/dialog";
import { Notice } from "@/components/notice";
import { ProgressBar, percentOf } from "@/components/progress-bar";
import { callHost } from "../host";
import { once } from "../once";
import { FEATURES } from "../platform";
import type { DownloadProgress } from "../records";
import { useStore } from "../store";
import { appUpdate } from "../updates/app-update";
import { clickInstallButton, recordPromptAbsence } from "./acceptance";
import { codexInstall, startCodexInstall } from "./install-flow";
import { codexState } from "./status";

const CODEX_PAGE_URL = "https://openai.com/codex/";
const TEXTS = { keyPrefix: "software.codexOnboarding" } as const;

const openStoreUnasked = once(startCodexInstall);

/** Leads a signed-in user who has no Codex to install it. */
export function CodexInstallPrompt() {
  const installed = useStore(codexState).status?.installed;
  const { dismissed } = useStore(codexInstall);
  const { forced } = useStore(appUpdate);

  useEffect(() => {
    if (installed === undefined) return;
    void (installed ? recordPromptAbsence() : clickInstallButton());
    if (!installed && !dismissed && FEATURES.windows) void openStoreUnasked();
  }, [installed, dismissed]);

  return installed === false && !dismissed && !forced && <InstallDialog />;
}

function InstallDialog() {
  const { t } = useTranslation("translation", TEXTS);
  const { progress, preflight } = useStore(codexInstall);
  const busy = preflight === "checking" || progress?.stage === "downloading" || progress?.stage === "opening";
  const dismiss = () => codexInstall.update({ dismissed: true });
  const downloadLabel = ({ idle: "downloadDmg", checking: "checking", manual: "retryDmg" } as const)[preflight];

  return (
    <Dialog
      data-testid="codex-onboarding-modal"
      className="max-w-130"
      title={t("title")}
      description={t(FEATURES.windows ? "windowsDesc" : "macDesc")}
      onClose={dismiss}
      closeLabel={t("close")}
      actions={
        <>
          <Button
            variant="brand"
            busy={busy}
            data-testid={FEATURES.windows ? "codex-onboarding-windows-install" : "codex-onboarding-mac-install"}
            onClick={startCodexInstall}
          >
            {t(FEATURES.windows ? (busy ? "opening" : "openStore") : downloadLabel)}
          </Button>
          {preflight === "manual" && (
            <Button
              variant="outline"
              data-testid="codex-onboarding-manual-install"
              onClick={() => callHost("opener|open_url", { url: CODEX_PAGE_URL })}
            >
              {t("manualInstallButton")}
            </Button>
          )}
          <Button variant="outline" onClick={dismiss}>
            {t("cancel")}
          </Button>
        </>
      }
    >
      {progress && <Progress {...progress} />}
      {preflight !== "idle" && <Notice>{t(preflight === "checking" ? "checking" : "manualInstall")}</Notice>}
    </Dialog>
  );
}

function Progress({ stage, downloaded = 0, total, error }: DownloadProgress) {
  const { t } = useTranslation("translation", TEXTS);
  switch (stage) {
    case "downloading": {
      const percent = total ? Math.round(percentOf(downloaded, total)) : undefined;
      const label = t("downloading", { pct: percent === undefined ? "…" : `${percent}%` });
      return (
        <Notice>
          {label}
          <ProgressBar label={label} percent={percent} className="my-1" />
        </Notice>
      );
    }
    case "opening":
      return <Notice>{t("opening")}</Notice>;
    case "complete":
      return <Notice tone="success">{t("dmgOpened")}</Notice>;
    case "opened":
      return <Notice tone="success">{t("storeOpened")}</Notice>;
    case "failed":
      return (
        <Notice tone="error" data-testid="codex-onboarding-error">
          {error || t("failed")}
        </Notice>
      );
  }
}
