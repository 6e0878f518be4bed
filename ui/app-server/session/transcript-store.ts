import { Listeners, type Unsubscribe } from "../listeners";
import type { InboundMessage, ItemRef } from "../protocol/messages";
import { contentText, itemRowId, type TranscriptRow } from "./transcript-rows";

interface Transcript {
  rows: TranscriptRow[];
  /** The rows that are still being streamed, by turn and item. They are the same objects as in `rows`. */
  open: Map<string, TranscriptRow>;
}

/** The messages that the page knows live, per session. Callbacks run inside the call that made the change. */
export class TranscriptStore {
  readonly #transcripts = new Map<string, Transcript>();
  readonly #callbacks = new Map<string, Listeners<[]>>();
  #promptCount = 0;

  /** The callback reads the rows again with `get`. */
  subscribe(sessionId: string, callback: () => void): Unsubscribe {
    const callbacks = this.#callbacks.get(sessionId) ?? new Listeners();
    this.#callbacks.set(sessionId, callbacks);
    const unsubscribe = callbacks.add(callback);
    return () => {
      unsubscribe();
      if (this.#callbacks.get(sessionId)?.isEmpty) this.#callbacks.delete(sessionId);
    };
  }

  /** Copies of the session's rows, in their order of arrival. */
  get(sessionId: string): TranscriptRow[] {
    return this.#transcripts.get(sessionId)?.rows.map((row) => ({ ...row })) ?? [];
  }

  recordPrompt(sessionId: string, content: unknown): TranscriptRow {
    const id = `${sessionId}:prompt:${this.#promptCount++}`;
    const row: TranscriptRow = { id, role: "user", text: contentText(content), sessionId, source: "live" };
    this.#transcriptOf(sessionId).rows.push(row);
    this.#announce(sessionId);
    return { ...row };
  }

  /** Takes in the assistant's streamed and finished messages, and ignores everything else. */
  observe(message: InboundMessage): void {
    if (message.type !== "event") return;
    const { event } = message;
    if (event.type !== "message.delta" && event.type !== "message.committed") return;

    const { rows, open } = this.#transcriptOf(event.sessionId);
    const key = JSON.stringify([event.turnId, event.itemId]);
    const row = open.get(key) ?? placeNewRow(rows, event);
    if (event.type === "message.committed") {
      row.text = event.text ?? row.text;
      open.delete(key);
    } else {
      row.text += event.delta ?? "";
      open.set(key, row);
    }
    this.#announce(event.sessionId);
  }

  /** Puts a whole transcript in place, and forgets what was being streamed. */
  replace(sessionId: string, rows: (Omit<TranscriptRow, "sessionId"> & { sessionId?: string })[]): void {
    const copies = rows.map((row) => ({ ...row, sessionId: row.sessionId ?? sessionId }));
    this.#transcripts.set(sessionId, { rows: copies, open: new Map() });
    this.#announce(sessionId);
  }

  /** Forgets one session, or all of them. */
  clear(sessionId?: string): void {
    const sessionIds = sessionId === undefined ? [...this.#callbacks.keys()] : [sessionId];
    if (sessionId === undefined) this.#transcripts.clear();
    else this.#transcripts.delete(sessionId);
    for (const id of sessionIds) this.#announce(id);
  }

  #transcriptOf(sessionId: string): Transcript {
    const transcript = this.#transcripts.get(sessionId) ?? { rows: [], open: new Map() };
    this.#transcripts.set(sessionId, transcript);
    return transcript;
  }

  #announce(sessionId: string): void {
    this.#callbacks.get(sessionId)?.emit();
  }
}

/** Adds an empty assistant row: in the place of the row that has its id, else at the end. */
function placeNewRow(rows: TranscriptRow[], { sessionId, turnId, itemId }: ItemRef): TranscriptRow {
  const id = itemRowId(sessionId, itemId);
  const row: TranscriptRow = { id, role: "assistant", text: "", sessionId, turnId, itemId, source: "live" };
  const index = rows.findLastIndex((other) => other.id === id);
  rows[index === -1 ? rows.length : index] = row;
  return row;
}

/** The page's one store. */
export const transcriptStore = new TranscriptStore();
