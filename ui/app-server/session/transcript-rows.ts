import { isRecord } from "@/spine/json";
import type { TokenUsage } from "@/spine/records";
import { isText } from "../json";
import type { CodexItem } from "../protocol/tools";

/** One message of a conversation. */
export interface TranscriptRow {
  id: string;
  role: "user" | "assistant";
  text: string;
  sessionId: string;
  /** "live" came through the page's own app server; "persisted" was read from Codex's session logs. */
  source: "live" | "persisted";
  turnId?: string;
  itemId?: string;
  timestamp?: string;
  tokens?: TokenUsage;
  model?: string;
}

export interface CodexThread {
  id: string;
  turns?: { id: string; items?: CodexItem[] }[];
}

/** Loaded and streamed rows share this id, so a stream that goes on after a load updates its row in place. */
export function itemRowId(sessionId: string, itemId: string): string {
  return `${sessionId}:${itemId}`;
}

/** The user's and the assistant's messages of a thread, without those that hold no text. */
export function threadRows({ id: sessionId, turns }: CodexThread): TranscriptRow[] {
  return (turns ?? []).flatMap(({ id: turnId, items }) =>
    (items ?? []).flatMap((item): TranscriptRow[] => {
      const message = messageOf(item);
      if (!message?.text) return [];
      return [{ id: itemRowId(sessionId, item.id), ...message, sessionId, turnId, itemId: item.id, source: "live" }];
    }),
  );
}

/** What the user typed, as the transcript shows it. */
export function contentText(content: unknown): string {
  if (isText(content)) return content;
  if (Array.isArray(content)) return content.map(contentText).filter(Boolean).join("\n");
  if (isRecord(content) && isText(content.text)) return content.text;
  if (isRecord(content) && content.type === "text" && isText(content.value)) return content.value;
  return JSON.stringify(content) ?? "";
}

function messageOf(item: CodexItem): Pick<TranscriptRow, "role" | "text"> | undefined {
  if (item.type === "agentMessage") return { role: "assistant", text: item.text };
  if (item.type !== "userMessage") return undefined;
  const texts = item.content.filter(({ type }) => type === "text").map(({ text }) => text);
  return { role: "user", text: texts.join("\n") };
}
