// The small part of TOML in which Tarvel writes its managed blocks, and which Codex's `-c` option reads.
import { asText, isRecord, parseJson } from "@/spine/json";
import { CodexProcessError } from "../errors";
import { isText } from "../json";

export type ConfigValue = null | boolean | number | string | ConfigValue[] | ConfigTable;
export type ConfigTable = { [key: string]: ConfigValue };

/** A whole quoted text, or any other single character. A quote that stands alone was never closed. */
const TOKEN = /"(?:\\.|[^"\\])*"|./gs;
const DECIMAL = /^-?(0|[1-9]\d*)(\.\d+)?$/;

/** The segments of a key such as `a."b.c".d`, or nothing when it is malformed. */
export function parseDottedPath(path: string): string[] | undefined {
  const pieces = split(path, ".", "ignore brackets");
  return pieces?.includes("") ? undefined : readAll(pieces, readKey);
}

/** Reads a value that stands alone on one line. Literal strings, dates and trailing comments yield nothing. */
export function readValue(source: string): ConfigValue | undefined {
  const text = source.trim();
  if (["true", "false", "null"].includes(text) || DECIMAL.test(text)) return JSON.parse(text);
  if (isQuoted(text)) return readString(text);
  if (text.startsWith("[") && text.endsWith("]")) return readAll(elementsOf(text), readValue);
  if (!text.startsWith("{") || !text.endsWith("}")) return undefined;
  const members = readAll(elementsOf(text), readMember);
  return members && Object.fromEntries(members);
}

/** Writes a value in TOML's inline form, with the members of a table in ascending order. */
export function writeValue(value: ConfigValue): string {
  if (Array.isArray(value)) return `[${value.map(writeValue).join(", ")}]`;
  if (isRecord(value)) {
    const members = sortedEntries(value).map(([key, member]) => `${writeKey(key)} = ${writeValue(member)}`);
    return `{ ${members.join(", ")} }`;
  }
  if (typeof value === "number" && !Number.isFinite(value)) {
    throw new CodexProcessError("CODEX_INVALID_CONFIG_VALUE", "config override numbers must be finite");
  }
  return isText(value) ? JSON.stringify(value) : String(value);
}

export function sortedEntries(table: ConfigTable): [string, ConfigValue][] {
  return Object.entries(table).sort(([left], [right]) => (left < right ? -1 : 1));
}

function writeKey(key: string): string {
  return /^[\w-]+$/.test(key) ? key : JSON.stringify(key);
}

/** The trimmed pieces between the separators that lie outside quotes, or nothing when a quote is left open. */
function split(
  text: string,
  separator: string,
  brackets: "ignore brackets" | "outside brackets",
): string[] | undefined {
  const pieces = [""];
  let depth = 0;
  for (const [token] of text.matchAll(TOKEN)) {
    if (token === '"') return undefined;
    if (token === "[" || token === "{") depth++;
    if (token === "]" || token === "}") depth--;
    if (token === separator && (depth === 0 || brackets === "ignore brackets")) pieces.push("");
    else pieces.push(pieces.pop() + token);
  }
  return pieces.map((piece) => piece.trim());
}

/** The elements between a pair of brackets, where a comma may follow the last. */
function elementsOf(text: string): string[] | undefined {
  const pieces = split(text.slice(1, -1), ",", "outside brackets");
  return pieces?.at(-1) === "" ? pieces.slice(0, -1) : pieces;
}

/** All of the pieces, or nothing when one cannot be read. */
function readAll<Value>(pieces: string[] | undefined, read: (piece: string) => Value | undefined): Value[] | undefined {
  const values = pieces?.map(read);
  return values?.every((value) => value !== undefined) ? values : undefined;
}

function readMember(text: string): [string, ConfigValue] | undefined {
  const [keyText, ...rest] = split(text, "=", "outside brackets") ?? [];
  const key = keyText ? readKey(keyText) : undefined;
  const value = readValue(rest.join("="));
  return key === undefined || value === undefined ? undefined : [key, value];
}

function readKey(text: string): string | undefined {
  return isQuoted(text) ? readString(text) : text;
}

function isQuoted(text: string): boolean {
  return text.startsWith('"') && text.endsWith('"');
}

function readString(quoted: string): string | undefined {
  return asText(parseJson(quoted));
}
