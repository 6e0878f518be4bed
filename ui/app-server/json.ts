import { isRecord } from "@/spine/json";

export type JsonObject = Record<string, unknown>;

export function isText(value: unknown): value is string {
  return typeof value === "string";
}

export function isTextList(value: unknown): value is string[] {
  return Array.isArray(value) && value.every(isText);
}

export function isOneOf<Word extends string>(value: unknown, words: readonly Word[]): value is Word {
  return words.some((word) => word === value);
}

/** A shallow copy without the members that are `undefined`. */
export function withoutAbsent<Members extends object>(members: Members): Members {
  return Object.fromEntries(Object.entries(members).filter(([, value]) => value !== undefined)) as Members;
}

/** A deep copy that JSON can carry: absent members are dropped, and what JSON has no form for becomes text. */
export function jsonSafeCopy(value: unknown): unknown {
  if (value === null || isText(value) || typeof value === "boolean" || Number.isFinite(value)) return value;
  if (Array.isArray(value)) return value.map(jsonSafeCopy);
  if (!isRecord(value)) return String(value);
  return Object.fromEntries(Object.entries(withoutAbsent(value)).map(([key, member]) => [key, jsonSafeCopy(member)]));
}
