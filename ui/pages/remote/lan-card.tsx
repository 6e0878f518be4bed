import { useTranslation } from "react-i18next";
import { Badge } from "@/components/badge";
import { Button } from "@/components/button";
import { RowCard, SettingRow } from "@/components/card";
import { Notice } from "@/components/notice";
import { LoadingState } from "@/components/states";
import { StatusDot } from "@/components/status-dot";
import { useAppData } from "@/spine/data/data-provider";
import { PairingDetails } from "./pairing-details";
import { useBridge } from "./use-bridge";

export function LanCard({ onDownload }: { onDownload(): void }) {
  const { t } = useTranslation("translation", { keyPrefix: "remotePage" });
  const { lan, cdp, lanUrl, pairCode } = useAppData().remote;
  const { start, stop, busy, failure } = useBridge();

  return (
    <RowCard>
      <SettingRow
        title={
          <>
            {t("lanTitle")}
            <Badge variant={lan ? "success" : "neutral"}>{t(lan ? "running" : "notStarted")}</Badge>
          </>
        }
        description={t("lanDesc")}
      >
        {lan && (
          <Button variant="outline" size="sm" disabled={busy !== undefined} onClick={stop}>
            {t(busy === "stopping" ? "stopping" : "stop")}
          </Button>
        )}
      </SettingRow>

      <div className="flex flex-col gap-3 p-4">
        {busy ? (
          <LoadingState label={t(busy)} />
        ) : lan ? (
          <>
            {!cdp && <Notice tone="warning">{t("cdpWarnBar")}</Notice>}
            <PairingDetails url={lanUrl} code={pairCode} />
          </>
        ) : (
          <>
            <div className="flex flex-col items-center gap-1 py-3 text-center">
              <h3 className="font-medium text-sm">{t("startPromptTitle")}</h3>
              <p className="text-muted-foreground text-xs">{t("startPromptBody")}</p>
              <Button variant={failure ? "outline" : "brand"} className="my-2" onClick={start}>
                {t("startCta")}
              </Button>
              <p className="text-muted-foreground text-xs">{t(cdp ? "startPrereq" : "startWillRestart")}</p>
            </div>
            {failure && (
              <Notice tone="error" className="flex flex-wrap items-center justify-between gap-2">
                {failure.text}
                <Button variant="outline" size="sm" onClick={failure.needsStandalone ? onDownload : start}>
                  {t(failure.needsStandalone ? "downloadStandalone" : "retry")}
                </Button>
              </Notice>
            )}
          </>
        )}
      </div>

      <div className="flex items-center gap-2 px-4 py-2.5 text-xs">
        <span className="text-muted-foreground">{t("cdpLabel")}</span>
        <StatusDot status={cdp ? "ok" : "error"} />
        {t(cdp ? "reachable" : "unreachable")}
      </div>
    </RowCard>
  );
}
