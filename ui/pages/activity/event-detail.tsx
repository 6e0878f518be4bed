import { Bug } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "@/components/button";
import { RowCard } from "@/components/card";
import { cn } from "@/components/class-names";
import { BackButton, Page } from "@/components/page";
import type { ActivityEvent } from "@/spine/records";
import { detailFacts, kindLabel } from "./facts";
import { ReportDialog } from "./report-dialog";
import { StatusBadge } from "./status-badge";

export function EventDetail({ event, onBack }: { event: ActivityEvent; onBack(): void }) {
  const { t } = useTranslation();
  const [isReporting, setReporting] = useState(false);
  return (
    <Page
      leading={<BackButton label={t("activity.detail.back")} onClick={onBack} />}
      title={kindLabel(event.type, t)}
      action={<StatusBadge status={event.status} />}
      className="gap-3"
    >
      <h2 className="wrap-anywhere font-medium text-sm">{event.summary}</h2>
      <RowCard>
        {detailFacts(event, t).map(([label, value]) => (
          <dl key={label} className="flex gap-4 px-4 py-2 text-xs">
            <dt className="w-32 shrink-0 text-muted-foreground">{t(`activity.detail.${label}`)}</dt>
            <dd
              className={cn(
                "wrap-anywhere whitespace-pre-wrap font-mono",
                label === "fieldError" && "text-destructive-ink",
              )}
            >
              {value}
            </dd>
          </dl>
        ))}
      </RowCard>
      <p className="text-muted-foreground text-xs">{t("activity.detail.reportHint")}</p>
      <Button className="self-start" onClick={() => setReporting(true)}>
        <Bug />
        {t("activity.detail.reportBug")}
      </Button>
      {isReporting && <ReportDialog event={event} onClose={() => setReporting(false)} />}
    </Page>
  );
}
