import { isRecord, parseJson } from "@/spine/json";

export type CallEvent = Record<string, unknown>;

/** A data-channel message counts only as text that holds a JSON object. */
export function readCallEvent(data: unknown): CallEvent | undefined {
  if (typeof data !== "string") return undefined;
  const event = parseJson(data);
  return isRecord(event) ? event : undefined;
}

export function callEventType(event: CallEvent): string {
  return typeof event.type === "string" ? event.type : "unknown";
}

/** What the assistant said in an event of its transcript, if the event is one and says anything. */
export function transcriptOf(event: CallEvent): string | undefined {
  const type = event.type;
  if (typeof type !== "string" || !(type.startsWith("output_transcript") || type === "turn.delta")) return undefined;
  return [event.text, event.delta, event.transcript].find(
    (text): text is string => typeof text === "string" && text !== "",
  );
}
