import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { invokeCommand } from "@/spine/commands";
import { ignore } from "@/spine/error-text";
import { listenEvent } from "@/spine/events";
import { ADMIN_BASE_URL } from "@/spine/settings";

/** The program's diagnostic report in the page's language, or the text that says why it is not there. */
export function useDiagnostics(): string {
  const { t, i18n } = useTranslation();
  const lang = i18n.language;
  const [outcome, setOutcome] = useState<{ lang: string; report: string | null }>();

  useEffect(() => collect(lang, (report) => setOutcome({ lang, report })), [lang]);

  if (outcome?.lang !== lang) return t("activity.detail.reportCollecting");
  return outcome.report ?? t("activity.detail.reportDiagUnavailable");
}

/**
 * Calls `onDone` once: with the report, or with null when it cannot be had. Returns the function that gives up.
 * There is no time limit, as the report includes a model request, which can take minutes.
 */
function collect(lang: string, onDone: (report: string | null) => void): () => void {
  let isWaiting = true;
  const giveUp = () => {
    if (isWaiting) listening.then((unlisten) => unlisten(), ignore);
    isWaiting = false;
  };
  const finish = (report: string | null) => {
    if (isWaiting) onDone(report);
    giveUp();
  };
  const listening = listenEvent("diagnostic-bundle-done", (report) => finish(report ?? ""));
  listening
    .then(() => isWaiting && invokeCommand("diagnostic_bundle", { adminUrl: ADMIN_BASE_URL, lang }))
    .catch(() => finish(null));
  return giveUp;
}
