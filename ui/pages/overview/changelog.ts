import { asText, isRecord } from "@/spine/json";
import { DOWNLOAD_BASE_URL } from "@/spine/settings";
import { compareVersions } from "./version-order";

export interface ChangelogEntry {
  version: string;
  date: string;
  /** By language; none of the lists is empty. */
  highlights: Record<string, string[]>;
}

const TIME_LIMIT_MS = 8000;

function readEntry(element: unknown): ChangelogEntry[] {
  if (!isRecord(element) || !isRecord(element.highlights)) return [];
  const version = asText(element.version)?.trim();
  const highlights = Object.entries(element.highlights).flatMap(([language, lines]) => {
    const texts: string[] = Array.isArray(lines) ? lines.filter((line) => asText(line)?.trim()) : [];
    return texts.length > 0 ? [[language, texts] as const] : [];
  });
  if (!version || highlights.length === 0) return [];
  return [{ version, date: asText(element.date) ?? "", highlights: Object.fromEntries(highlights) }];
}

/** The entries that have something to show, newest first. */
export function readChangelog(document: unknown): ChangelogEntry[] {
  const elements = isRecord(document) ? (document.entries ?? document.releases ?? document.items) : document;
  if (!Array.isArray(elements)) return [];
  return elements.flatMap(readEntry).sort((a, b) => compareVersions(b.version, a.version));
}

export async function fetchChangelog(): Promise<ChangelogEntry[]> {
  const response = await fetch(`${DOWNLOAD_BASE_URL}/tarvel/changelog.json`, {
    headers: { Accept: "application/json" },
    cache: "no-store",
    signal: AbortSignal.timeout(TIME_LIMIT_MS),
  });
  if (!response.ok) throw new Error(`HTTP ${response.status}`);
  return readChangelog(await response.json());
}

/** In the language itself, else in one of its regions, else in English, else in whatever there is. */
export function highlightsFor({ highlights }: ChangelogEntry, language: string): string[] {
  const primary = (tag: string) => tag.toLowerCase().split("-")[0];
  const members = Object.entries(highlights);
  const match =
    members.find(([tag]) => tag.toLowerCase() === language.toLowerCase()) ??
    members.find(([tag]) => primary(tag) === primary(language));
  return match?.[1] ?? highlights.en ?? members[0]?.[1] ?? [];
}
