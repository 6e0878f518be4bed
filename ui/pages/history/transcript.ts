import { useEffect, useState } from "react";
import { useAppServer } from "@/app-server/provider";
import { type CodexThread, type TranscriptRow, threadRows } from "@/app-server/session/transcript-rows";
import { type TranscriptStore, transcriptStore } from "@/app-server/session/transcript-store";
import { invokeCommand } from "@/spine/commands";
import type { TranscriptMessage } from "@/spine/records";

type StoredTranscript = (TranscriptMessage & { id?: string })[] | { thread: CodexThread };

/** The rows of a session, or null while they load. */
export function useTranscript(sessionId: string): TranscriptRow[] | null {
  const store = useAppServer()?.pump.transcript ?? transcriptStore;
  const [rows, setRows] = useState<TranscriptRow[] | null>(null);
  useEffect(() => followTranscript(store, sessionId, setRows), [store, sessionId]);
  return rows;
}

/** Shows the session's live rows whenever there are any, else what Codex stored. Returns the function that stops it. */
export function followTranscript(
  store: TranscriptStore,
  sessionId: string,
  show: (rows: TranscriptRow[]) => void,
): () => void {
  let isFollowing = true;
  let hasBeenLive = false;
  const showLive = () => {
    const rows = store.get(sessionId);
    hasBeenLive ||= rows.length > 0;
    if (hasBeenLive) show(rows);
  };
  const unsubscribe = store.subscribe(sessionId, showLive);
  showLive();

  void invokeCommand("codex_session_transcript", { id: sessionId })
    .then((stored) => storedRows(sessionId, stored))
    .catch(() => [])
    .then((rows) => isFollowing && store.get(sessionId).length === 0 && show(rows));

  return () => {
    isFollowing = false;
    unsubscribe();
  };
}

function storedRows(sessionId: string, stored: StoredTranscript): TranscriptRow[] {
  if (!Array.isArray(stored)) return threadRows(stored.thread);
  return stored
    .filter(({ role }) => role === "user" || role === "assistant")
    .map(({ id, role, text, ts, tokens, model }, index) => ({
      id: id ?? `${sessionId}:persisted:${index}`,
      role,
      text,
      sessionId,
      timestamp: ts,
      tokens,
      model,
      source: "persisted",
    }));
}
