import { t } from "i18next";
import { useEffect, useState } from "react";
import { readStored, writeStored } from "../storage";
import { onWindowEvent, sendWindowEvent } from "../window-events";

const KEY = "tarvel.updateLastChecked";

export function recordUpdateCheck(time = Date.now()): void {
  writeStored(KEY, String(time));
  sendWindowEvent("tarvel:update-checked", time);
}

function parseLastCheck(text: string | null): number | undefined {
  const time = Number(text);
  return Number.isFinite(time) && time > 0 ? time : undefined;
}

/** Calls `changed` with each new time: of a check here, or of one that another window of the page has stored. */
export function watchLastCheck(changed: (time: number | undefined) => void): () => void {
  const stopChecks = onWindowEvent("tarvel:update-checked", (time) => {
    if (typeof time === "number") changed(time);
  });
  const onStorage = ({ key, newValue }: StorageEvent) => {
    if (key === KEY) changed(parseLastCheck(newValue));
  };
  window.addEventListener("storage", onStorage);
  return () => {
    stopChecks();
    window.removeEventListener("storage", onStorage);
  };
}

/** When the user last asked for a check, in milliseconds since the epoch. */
export function useLastUpdateCheck(): number | undefined {
  const [time, setTime] = useState(() => parseLastCheck(readStored(KEY)));
  useEffect(() => watchLastCheck(setTime), []);
  return time;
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
