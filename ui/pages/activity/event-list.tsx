import { Download, RefreshCw } from "lucide-react";
import { useEffect } from "react";
import { useTranslation } from "react-i18next";
import { Badge } from "@/components/badge";
import { Button } from "@/components/button";
import { RowButton, RowCard } from "@/components/card";
import { cn } from "@/components/class-names";
import { Notice } from "@/components/notice";
import { Page, Section } from "@/components/page";
import { EmptyState } from "@/components/states";
import { useActivityRefresh, useAppData } from "@/spine/data/data-provider";
import { startVisiblePolling } from "@/spine/data/refresh";
import { shortDateTime } from "@/spine/format-date";
import type { ActivityEvent } from "@/spine/records";
import { PAGE_ICONS } from "@/spine/shell/navigation";
import { exportAudit } from "./export";
import { detailLine, kindLabel } from "./facts";
import { StatusBadge } from "./status-badge";

/** Keeps the log fresh for as long as it is shown. */
export function EventList({ onOpen }: { onOpen(event: ActivityEvent): void }) {
  const { t } = useTranslation();
  const { activity } = useAppData();
  const { refreshActivity, isRefreshing, hasError } = useActivityRefresh();

  useEffect(() => startVisiblePolling(refreshActivity), [refreshActivity]);

  return (
    <Page
      icon={PAGE_ICONS.activity}
      title={t("activity.title")}
      className="gap-3"
      action={
        <Button
          variant="outline"
          size="sm"
          title={t("activity.refreshTitle")}
          disabled={isRefreshing}
          onClick={() => refreshActivity({ force: true })}
        >
          <RefreshCw className={cn(isRefreshing && "animate-spin")} />
          {t(isRefreshing ? "activity.refreshing" : "activity.refresh")}
        </Button>
      }
    >
      <Section title={t("activity.localAudit")} action={<Badge>{t("activity.localStore")}</Badge>}>
        {hasError && <Notice tone="error">{t("activity.refreshFailed")}</Notice>}
        <RowCard className="overflow-hidden">
          {activity.length === 0 && <EmptyState icon={PAGE_ICONS.activity} label={t("activity.empty")} />}
          {activity.map((event, index) => (
            // biome-ignore lint/suspicious/noArrayIndexKey: ids derived from Codex's logs can repeat, and a row has no state
            <EventRow key={index} event={event} onClick={() => onOpen(event)} />
          ))}
        </RowCard>
      </Section>
      <Button variant="outline" className="self-start" onClick={exportAudit}>
        <Download />
        {t("activity.exportLog")}
      </Button>
    </Page>
  );
}

function EventRow({ event, onClick }: { event: ActivityEvent; onClick(): void }) {
  const { t } = useTranslation();
  const detail = detailLine(event);
  return (
    <RowButton data-testid="activity-event" onClick={onClick}>
      <span className="w-28 shrink-0 text-muted-ink text-xs">
        <span className="block truncate tabular-nums">{shortDateTime(event.ts)}</span>
        <span className="block truncate font-medium">{kindLabel(event.type, t)}</span>
      </span>
      <span className="min-w-0 flex-1">
        <span className="block truncate">{event.summary}</span>
        {detail && <span className="block truncate text-muted-ink text-xs">{detail}</span>}
      </span>
      <StatusBadge status={event.status} />
    </RowButton>
  );
}
