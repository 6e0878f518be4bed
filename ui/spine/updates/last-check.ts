import { t } from "i18next";
import { useSyncExternalStore } from "react";
import { readStored, writeStored } from "../storage";
import { onWindowEvent, sendWindowEvent } from "../window-events";

export function recordUpdateCheck(time = Date.now()): void {
  writeStored("tarvel.updateLastChecked", String(time));
  sendWindowEvent("tarvel:update-checked", time);
}

function readLastCheck(): number | undefined {
  const time = Number(readStored("tarvel.updateLastChecked"));
  return Number.isFinite(time) && time > 0 ? time : undefined;
}

function onUpdateCheck(listener: () => void): () => void {
  return onWindowEvent("tarvel:update-checked", listener);
}

/** When the user last asked for a check, in milliseconds since the epoch. */
export function useLastUpdateCheck(): number | undefined {
  return useSyncExternalStore(onUpdateCheck, readLastCheck);
}

function describeAge(seconds: number): string {
  if (seconds < 60) return t("update.agoJustNow");
  if (seconds < 3600) return t("update.agoMinutes", { n: Math.floor(seconds / 60) });
  if (seconds < 86_400) return t("update.agoHours", { n: Math.floor(seconds / 3600) });
  return t("update.agoDays", { n: Math.floor(seconds / 86_400) });
}

export function describeLastCheck(time: number | undefined): string {
  if (!time) return t("update.lastCheckedNever");
  return t("update.lastChecked", { rel: describeAge(Math.round((Date.now() - time) / 1000)) });
}

/** The local time as "2026-03-09 08:05". */
export function formatCheckTime(time: number | undefined): string {
  if (!time) return "";
  const local = new Date(time - new Date(time).getTimezoneOffset() * 60_000);
  return local.toISOString().slice(0, 16).replace("T", " ");
}
