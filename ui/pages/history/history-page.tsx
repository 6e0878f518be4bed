import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Page } from "@/components/page";
import { EmptyState, LoadingState } from "@/components/states";
import type { SessionSummary } from "@/spine/records";
import { PAGE_ICONS } from "@/spine/shell/navigation";
import { Conversation } from "./conversation";
import { SessionList } from "./session-list";
import { type SessionFilter, useSessions } from "./sessions";

export default function HistoryPage() {
  const { t } = useTranslation();
  const sessions = useSessions();
  const [filter, setFilter] = useState<SessionFilter>({ search: "", folder: "" });
  const [opened, setOpened] = useState<SessionSummary | null>(null);

  if (opened) return <Conversation session={opened} onBack={() => setOpened(null)} />;
  return (
    <Page icon={PAGE_ICONS.history} title={t("history.title")} className="gap-3">
      {!sessions ? (
        <LoadingState label={t("common.loading")} />
      ) : sessions.length === 0 ? (
        <EmptyState icon={PAGE_ICONS.history} label={t("history.empty")} />
      ) : (
        <SessionList sessions={sessions} filter={filter} onFilter={setFilter} onOpen={setOpened} />
      )}
    </Page>
  );
}
