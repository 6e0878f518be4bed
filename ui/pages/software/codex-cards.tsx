import { Check } from "lucide-react";
import { useTranslation } from "react-i18next";
import { Badge } from "@/components/badge";
import { Button } from "@/components/button";
import { Card, RowCard, SettingRow } from "@/components/card";
import { Notice } from "@/components/notice";
import { Section } from "@/components/page";
import { InstallCodexButton } from "@/spine/codex/buttons";
import { codexState } from "@/spine/codex/status";
import { useAppData, useAppDataStore } from "@/spine/data/data-provider";
import { ignore } from "@/spine/error-text";
import { callHost } from "@/spine/host";
import { FEATURES } from "@/spine/platform";
import { useStore } from "@/spine/store";
import { useAction } from "@/spine/use-action";
import { redetectCodex } from "./changes";
import { checkMirror } from "./settings";
import { codexRow, mirrorText, offeredDownload, primaryAction } from "./versions";

/** The Codex row, the install prompt and the mirror's update offer, with one brand button among them. */
export function CodexCards({ panelOpen }: { panelOpen: boolean }) {
  const { codex, codexSettings } = useAppData();
  const primary = primaryAction(panelOpen, codex.installed, offeredDownload(codexSettings.mirror) !== undefined);
  return (
    <>
      <CodexRow />
      {!codex.installed && <InstallPrompt primary={primary === "install"} />}
      <MirrorCard primary={primary} />
    </>
  );
}

function CodexRow() {
  const { t } = useTranslation();
  const { codex, codexSettings } = useAppData();
  const { version, newer } = codexRow(codex, codexSettings.mirror, useStore(codexState).update);
  return (
    <RowCard>
      <SettingRow
        data-testid="software-codex-row"
        title={
          <>
            OpenAI Codex
            <Badge variant="outline">
              {t(FEATURES.windows ? "software.managedStore" : "software.managedCodexApp")}
            </Badge>
          </>
        }
      >
        {version && <span className="font-mono text-muted-ink">v{version}</span>}
        {newer?.available && (
          <span className="text-brand-ink">{t("software.updatable", { version: newer.latest })}</span>
        )}
        {newer && !newer.available && (
          <span className="inline-flex items-center gap-1 text-success-ink">
            <Check className="size-3.5" />
            {t("software.latest")}
          </span>
        )}
      </SettingRow>
    </RowCard>
  );
}

function InstallPrompt({ primary }: { primary: boolean }) {
  const { t } = useTranslation("translation", { keyPrefix: "software.codexOnboarding" });
  const redetect = useAction(redetectCodex);
  return (
    <Card data-testid="shell-codex-onboarding" className="flex flex-col gap-3">
      <div>
        <h3 className="font-medium text-sm">{t("title")}</h3>
        <p className="mt-1 text-muted-foreground text-xs">{t(FEATURES.windows ? "windowsDesc" : "macDesc")}</p>
      </div>
      <div className="flex flex-wrap gap-2">
        <InstallCodexButton variant={primary ? "brand" : "outline"} size="sm" data-testid="shell-codex-install" />
        <Button
          variant="outline"
          size="sm"
          data-testid="shell-codex-redetect"
          busy={redetect.busy}
          onClick={() => redetect.run()}
        >
          {t(redetect.busy ? "detecting" : "redetect")}
        </Button>
      </div>
      {redetect.error && (
        <Notice tone="error" data-testid="shell-codex-redetect-error">
          {redetect.error}
        </Notice>
      )}
    </Card>
  );
}

function MirrorCard({ primary }: { primary: ReturnType<typeof primaryAction> }) {
  const { t } = useTranslation("translation", { keyPrefix: "codexMirror" });
  const store = useAppDataStore();
  const { mirror } = useAppData().codexSettings;
  const check = useAction(() => checkMirror(store));
  const download = offeredDownload(mirror);
  return (
    <Section title={t("title")}>
      <RowCard>
        <SettingRow
          title={
            <>
              {t("title")}
              {mirror?.update_available && <Badge variant="brand">{t("updateAvailable")}</Badge>}
            </>
          }
          description={<span data-testid="shell-codex-mirror-line">{mirrorText(mirror)}</span>}
        >
          {download && (
            <Button
              variant={primary === "download" ? "brand" : "outline"}
              size="sm"
              data-testid="shell-codex-mirror-download"
              onClick={() => callHost("opener|open_url", { url: download }).catch(ignore)}
            >
              {t("download")}
            </Button>
          )}
          <Button
            variant={primary === "check" ? "brand" : "outline"}
            size="sm"
            data-testid="shell-codex-mirror-check"
            busy={check.busy}
            onClick={() => check.run()}
          >
            {t(check.busy ? "checking" : "recheck")}
          </Button>
        </SettingRow>
      </RowCard>
    </Section>
  );
}
