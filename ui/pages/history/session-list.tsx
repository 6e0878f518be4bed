import { Download, SearchX } from "lucide-react";
import { memo } from "react";
import { useTranslation } from "react-i18next";
import { Badge } from "@/components/badge";
import { Button } from "@/components/button";
import { RowButton, RowCard } from "@/components/card";
import { Input, Select } from "@/components/fields";
import { EmptyState } from "@/components/states";
import { shortDateTime } from "@/spine/format-date";
import type { SessionSummary } from "@/spine/records";
import { exportSession } from "./export";
import { foldersOf, matchesFilter, type SessionFilter } from "./sessions";

interface SessionListProps {
  sessions: SessionSummary[];
  filter: SessionFilter;
  onFilter(filter: SessionFilter): void;
  onOpen(session: SessionSummary): void;
}

export function SessionList({ sessions, filter, onFilter, onOpen }: SessionListProps) {
  const { t } = useTranslation();
  const folders = foldersOf(sessions);
  // A row is known by its place in the whole list, as several of Codex's logs can name the same session.
  const shown = [...sessions.entries()].filter(([, session]) => matchesFilter(session, filter));
  return (
    <>
      <div className="flex gap-2">
        <Input
          type="search"
          data-testid="history-search"
          aria-label={t("history.searchPlaceholder")}
          placeholder={t("history.searchPlaceholder")}
          value={filter.search}
          onChange={({ target }) => onFilter({ ...filter, search: target.value })}
        />
        {folders.length > 1 && (
          <Select
            className="w-2/5 shrink-0"
            data-testid="history-cwd-filter"
            aria-label={t("history.dirLabel")}
            value={filter.folder}
            onChange={({ target }) => onFilter({ ...filter, folder: target.value })}
          >
            <option value="">{t("history.allDirs")}</option>
            {folders.map((folder) => (
              <option key={folder} value={folder}>
                {folder}
              </option>
            ))}
          </Select>
        )}
      </div>
      {shown.length === 0 ? (
        <EmptyState icon={SearchX} label={t("history.noMatch")} />
      ) : (
        <RowCard className="overflow-hidden">
          {shown.map(([place, session]) => (
            <SessionRow key={place} session={session} onOpen={onOpen} />
          ))}
        </RowCard>
      )}
    </>
  );
}

const SessionRow = memo(function SessionRow({
  session,
  onOpen,
}: { session: SessionSummary } & Pick<SessionListProps, "onOpen">) {
  const { t } = useTranslation();
  return (
    <div
      data-testid="history-session"
      className="relative [contain-intrinsic-height:auto_3.75rem] [content-visibility:auto]"
    >
      <RowButton data-testid="history-session-open" className="pr-12" onClick={() => onOpen(session)}>
        <span className="min-w-0 flex-1">
          <span className="block truncate font-medium">{session.thread_name}</span>
          {session.cwd && <span className="mt-0.5 block truncate font-mono text-muted-ink text-xs">{session.cwd}</span>}
        </span>
        <span className="flex shrink-0 flex-col items-end gap-0.5">
          <Badge>{t("history.messages", { count: session.message_count })}</Badge>
          <span className="text-muted-ink text-xs tabular-nums">{shortDateTime(session.last_ts)}</span>
        </span>
      </RowButton>
      <Button
        variant="ghost"
        size="icon-sm"
        className="absolute inset-y-0 right-2.5 my-auto text-muted-ink"
        data-testid={`history-export-${session.id}`}
        aria-label={t("history.export")}
        title={t("history.export")}
        onClick={() => exportSession(session)}
      >
        <Download />
      </Button>
    </div>
  );
});
