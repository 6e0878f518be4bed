import { Brain } from "lucide-react";
import { useTranslation } from "react-i18next";
import { Badge } from "@/components/badge";
import { Button } from "@/components/button";
import { Card } from "@/components/card";
import { Page, Section } from "@/components/page";
import { EmptyState } from "@/components/states";
import { useAppData } from "@/spine/data/data-provider";
import type { MemoryEntry } from "@/spine/records";
import { relativeTime } from "@/spine/relative-time";
import { PAGE_ICONS } from "@/spine/shell/navigation";

export default function MemoryPage() {
  const { t } = useTranslation();
  const { memories, enhancements } = useAppData();
  const badge = enhancements.memory ? (
    <Badge variant="success">{t("memoryPage.on")}</Badge>
  ) : (
    <Badge>{t("memoryPage.off")}</Badge>
  );
  return (
    <Page icon={PAGE_ICONS.memory} title={t("memoryPage.title")}>
      <Section title={t("memoryPage.section")} action={badge}>
        <p className="mb-1 text-muted-foreground text-xs">{t("memoryPage.desc")}</p>
        {memories.length === 0 && <EmptyState icon={Brain} label={t("memoryPage.empty")} />}
        {memories.map((memory, index) => (
          // biome-ignore lint/suspicious/noArrayIndexKey: a thread can have several memories, and the list never changes
          <MemoryCard key={index} {...memory} />
        ))}
      </Section>
    </Page>
  );
}

function MemoryCard({ thread_id, generated_at, summary, usage_count }: MemoryEntry) {
  const { t } = useTranslation();
  return (
    <Card data-testid="memory" className="flex flex-col gap-2">
      <div className="flex items-center gap-2">
        <Brain className="size-4 shrink-0 text-brand" />
        <h3 className="flex-1 truncate font-medium text-sm">{thread_id}</h3>
        <span className="shrink-0 text-muted-foreground text-xs">{relativeTime(generated_at)}</span>
      </div>
      <p className="wrap-anywhere whitespace-pre-line text-muted-ink text-sm">{summary}</p>
      <div className="flex items-center justify-between gap-2">
        <Badge>{t("memoryPage.cite", { count: usage_count })}</Badge>
        <Button variant="ghost" size="xs" disabled>
          {t("memoryPage.viewSource")}
        </Button>
      </div>
    </Card>
  );
}
