import { type ConfigTable, parseDottedPath, readValue } from "./config-syntax";

const BLOCK_START = /^# >>> tarvel managed \((top|provider)\) >>>$/;
const BLOCK_END = /^# <<< tarvel managed \((top|provider)\) <<<$/;

const ROOT_KEYS = ["model", "model_provider", "model_catalog_json", "model_reasoning_effort"];
const TABLE_PREFIXES = ["model_providers.", "plugins.", "mcp_servers.", "projects.", "marketplaces."];

/** The settings for the app server in Tarvel's managed blocks of a `config.toml` text, by their dotted keys. */
export function readManagedConfig(text: string): ConfigTable {
  const settings: ConfigTable = {};
  let isManaged = false;
  let prefix = "";
  for (const line of text.split("\n").map((raw) => raw.trim())) {
    if (BLOCK_START.test(line) || BLOCK_END.test(line)) {
      isManaged = BLOCK_START.test(line);
      prefix = "";
    } else if (isManaged && line.startsWith("[")) {
      prefix = tablePrefix(line);
    } else if (isManaged && !line.startsWith("#")) {
      Object.assign(settings, settingOf(prefix, line));
    }
  }
  return settings;
}

/** What a table header puts before the keys that follow it. */
function tablePrefix(header: string): string {
  const segments = header.endsWith("]") ? parseDottedPath(header.slice(1, -1)) : undefined;
  return (segments ?? []).map((segment) => `${segment.includes(".") ? JSON.stringify(segment) : segment}.`).join("");
}

function settingOf(prefix: string, line: string): ConfigTable {
  const equals = line.indexOf("=");
  if (equals < 1) return {};
  const key = prefix + line.slice(0, equals).trim();
  const value = readValue(line.slice(equals + 1));
  const isWanted = ROOT_KEYS.includes(key) || TABLE_PREFIXES.some((table) => key.startsWith(table));
  return isWanted && value !== undefined ? { [key]: value } : {};
}
