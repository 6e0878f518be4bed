import { isRecord } from "./json";

/** The text to show for any failure: commands reject with a text, or with an object that holds one. */
export function errorText(failure: unknown): string {
  if (failure instanceof Error) return failure.message;
  if (!isRecord(failure)) return String(failure);
  const parts = [failure.code, failure.message, failure.error].filter((part) => typeof part === "string" && part);
  return parts.length > 0 ? parts.join(": ") : JSON.stringify(failure);
}

/** The kinds that the program names beside the text of the few failures that the page tells apart. */
export type ErrorKind = "handoff" | "chatgpt_mode" | "stored_list_refused" | "msix" | "no_codex" | "timeout";

export function hasKind(failure: unknown, kind: ErrorKind): boolean {
  return isRecord(failure) && failure.kind === kind;
}

/** `failure` with another text, and still of its kind. */
export function retold(failure: unknown, text: string): Error {
  return Object.assign(new Error(text), isRecord(failure) ? { kind: failure.kind } : {});
}

/** For `.catch(ignore)`, where a failure only means that there is no answer. */
export function ignore(): undefined {}
