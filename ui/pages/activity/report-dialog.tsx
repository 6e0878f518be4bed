import { Copy, Mail } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "@/components/button";
import { Dialog } from "@/components/dialog";
import { useAppVersion } from "@/spine/app-version";
import { ignore } from "@/spine/error-text";
import { callHost } from "@/spine/host";
import type { ActivityEvent } from "@/spine/records";
import { SUPPORT_MAILBOX } from "@/spine/settings";
import { useDiagnostics } from "./diagnostics";
import { kindLabel, reportLines } from "./facts";

export function ReportDialog({ event, onClose }: { event: ActivityEvent; onClose(): void }) {
  const { t } = useTranslation();
  const lines = reportLines(event, useAppVersion(), t);
  const report = [...lines, "", useDiagnostics()].join("\n");

  // A mail link is too short for the diagnostics, so the mail holds only the event's facts.
  const sendEmail = () => {
    const subject = t("activity.detail.emailSubject", { kind: kindLabel(event.type, t), status: event.status });
    const body = [...lines, "", t("activity.detail.emailReproHeader"), ""].join("\n");
    const url = `mailto:${SUPPORT_MAILBOX}?subject=${encodeURIComponent(subject)}&body=${encodeURIComponent(body)}`;
    callHost("opener|open_url", { url }).catch(ignore);
  };

  return (
    <Dialog
      className="max-w-2xl"
      title={t("activity.detail.reportModalTitle")}
      closeLabel={t("activity.detail.reportClose")}
      onClose={onClose}
      actions={
        <>
          <p className="flex-1 basis-48 self-center text-muted-foreground text-xs">
            {t("activity.detail.reportEmailHint")}
          </p>
          <Button variant="outline" onClick={sendEmail}>
            <Mail />
            {t("activity.detail.reportSendEmail")}
          </Button>
          <CopyButton text={report} />
        </>
      }
    >
      <pre className="wrap-anywhere whitespace-pre-wrap rounded-lg bg-muted p-3 font-mono text-xs">{report}</pre>
    </Dialog>
  );
}

function CopyButton({ text }: { text: string }) {
  const { t } = useTranslation();
  const [last, setLast] = useState<{ text: string; label: "reportCopied" | "reportCopyFailed" }>();
  const copy = async () => {
    try {
      await navigator.clipboard.writeText(text);
      setLast({ text, label: "reportCopied" });
    } catch {
      setLast({ text, label: "reportCopyFailed" });
    }
  };
  // Once the diagnostics have arrived, an earlier copy is no longer the whole report.
  const label = last?.text === text ? last.label : "reportCopyAll";
  return (
    <Button onClick={copy}>
      <Copy />
      {t(`activity.detail.${label}`)}
    </Button>
  );
}
