import { t } from "i18next";
import type { AppData } from "@/spine/data/app-data";
import type { CodexUpdate, CodexUpdateCheck } from "@/spine/records";

/** What the Codex row says about versions. Without an installed version it says nothing. */
export interface CodexRow {
  version?: string;
  /** Only when a check has told the latest version. */
  newer?: { latest: string; available: boolean };
}

/** The mirror's check comes first; the program's own periodic check fills in when the mirror said nothing. */
export function codexRow(codex: AppData["codex"], ...checks: (CodexUpdate | null | undefined)[]): CodexRow {
  const version = codex.installed ? codex.version : "";
  if (!version) return {};
  const check = checks.find((candidate) => candidate?.latest);
  if (!check?.latest) return { version };
  return { version, newer: { latest: check.latest, available: check.update_available } };
}

export function mirrorText(check: CodexUpdateCheck | null | undefined): string {
  if (!check) return t("codexMirror.unknown");
  const latest = check.latest ?? "?";
  if (check.installed) return t("codexMirror.installedLatest", { installed: check.installed, latest });
  return t("codexMirror.notInstalled", { latest });
}

/** The mirror offers its download when it is newer, or when there is no Codex at all. */
export function offeredDownload(check: CodexUpdateCheck | null | undefined): string | undefined {
  if (!check?.download_url || !(check.update_available || !check.installed)) return undefined;
  return check.download_url;
}

/** The one brand-coloured button of the Codex cards. None while a panel asks for a decision. */
export function primaryAction(panelOpen: boolean, installed: boolean, offersDownload: boolean) {
  if (panelOpen) return undefined;
  if (!installed) return "install";
  return offersDownload ? "download" : "check";
}
