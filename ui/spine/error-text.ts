import { isRecord } from "./json";

/** The text to show for any failure: commands reject with a text, or with an object that holds one. */
export function errorText(failure: unknown): string {
  if (failure instanceof Error) return failure.message;
  if (!isRecord(failure)) return String(failure);
  const parts = [failure.code, failure.message, failure.error].filter((part) => typeof part === "string" && part);
  return parts.length > 0 ? parts.join(": ") : JSON.stringify(failure);
}

/** For `.catch(ignore)`, where a failure only means that there is no answer. */
export function ignore(): undefined {}
