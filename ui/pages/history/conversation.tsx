import { Download, MessagesSquare } from "lucide-react";
import { useDeferredValue } from "react";
import { useTranslation } from "react-i18next";
import type { TranscriptRow } from "@/app-server/session/transcript-rows";
import { Button } from "@/components/button";
import { BackButton, Page } from "@/components/page";
import { EmptyState, LoadingState } from "@/components/states";
import type { SessionSummary } from "@/spine/records";
import { exportSession } from "./export";
import { Message } from "./message";
import { useTranscript } from "./transcript";

const FIRST_ROWS = 50;

export function Conversation({ session, onBack }: { session: SessionSummary; onBack(): void }) {
  const { t } = useTranslation();
  return (
    <Page
      leading={<BackButton label={t("history.back")} data-testid="history-back" onClick={onBack} />}
      title={session.thread_name}
      action={
        <>
          <span className="hidden max-w-1/3 truncate font-mono text-muted-foreground text-xs md:block">
            {session.cwd}
          </span>
          <Button
            variant="outline"
            size="sm"
            data-testid="history-export-detail"
            onClick={() => exportSession(session)}
          >
            <Download />
            {t("history.export")}
          </Button>
        </>
      }
    >
      <Messages sessionId={session.id} />
    </Page>
  );
}

function Messages({ sessionId }: { sessionId: string }) {
  const { t } = useTranslation();
  const rows = useTranscript(sessionId);
  if (!rows) return <LoadingState label={t("common.loading")} />;
  if (rows.length === 0) return <EmptyState icon={MessagesSquare} label={t("history.transcriptEmpty")} />;
  return <MessageList rows={rows} />;
}

function MessageList({ rows }: { rows: TranscriptRow[] }) {
  // A long conversation shows its beginning at once, and draws the rest without holding up the user's input.
  const drawn = useDeferredValue(rows, rows.slice(0, FIRST_ROWS));
  return (
    <ol className="flex flex-col gap-3">
      {drawn.map(({ id, turnId, role, text, tokens, model }) => (
        <Message key={`${turnId}:${id}`} role={role} text={text} tokens={tokens} model={model} />
      ))}
    </ol>
  );
}
