import { t } from "i18next";

/** How long ago a time was, given in seconds or in milliseconds since the epoch. Empty when there is no time. */
export function relativeTime(time: number | null | undefined, now = Date.now()): string {
  if (!time) return "";
  const minutes = Math.floor((now - (time > 1e12 ? time : time * 1000)) / 60_000);
  const hours = Math.floor(minutes / 60);
  const days = Math.floor(hours / 24);
  if (minutes < 1) return t("time.justNow");
  if (hours < 1) return t("time.minAgo", { n: minutes });
  if (days < 1) return t("time.hourAgo", { n: hours });
  return days === 1 ? t("time.yesterday") : t("time.dayAgo", { n: days });
}
