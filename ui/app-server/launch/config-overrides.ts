import { isRecord } from "@/spine/json";
import { CodexProcessError } from "../errors";
import { type ConfigTable, type ConfigValue, parseDottedPath, sortedEntries, writeValue } from "./config-syntax";

/** One `-c path=value` pair of arguments for each dotted key, in ascending order. */
export function overrideArguments(overrides: ConfigTable): string[] {
  return sortedEntries(gatherProjects(overrides)).flatMap(([key, value]) => [
    "-c",
    `${writePath(key)}=${writeValue(value)}`,
  ]);
}

/** Projects are named by their folders. Codex cuts a `-c` path at every dot, so they travel as one inline table. */
function gatherProjects(overrides: ConfigTable): ConfigTable {
  const gathered = new Map<string, ConfigValue>();
  for (const [key, value] of sortedEntries(overrides)) {
    const [first, ...rest] = parseDottedPath(key) ?? [];
    if (first === "projects" && rest.length > 0) gathered.set(first, withValueAt(gathered.get(first), rest, value));
    else gathered.set(key, value);
  }
  return Object.fromEntries(gathered);
}

function withValueAt(target: ConfigValue | undefined, [segment, ...rest]: string[], value: ConfigValue): ConfigValue {
  if (segment === undefined) return value;
  const table: ConfigTable = isRecord(target) ? target : {};
  return { ...table, [segment]: withValueAt(table[segment], rest, value) };
}

function writePath(key: string): string {
  const segments = parseDottedPath(key);
  if (!segments || segments.some((segment) => /[\n\r=]/.test(segment))) {
    throw new CodexProcessError("CODEX_INVALID_CONFIG_PATH", `invalid config override path: ${key}`);
  }
  return segments.map((segment) => (/^[\w@-]+$/.test(segment) ? segment : JSON.stringify(segment))).join(".");
}
