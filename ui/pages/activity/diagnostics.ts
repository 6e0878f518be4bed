import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { invokeCommand } from "@/spine/commands";
import { listenEvent } from "@/spine/events";
import { ADMIN_BASE_URL } from "@/spine/settings";

/** The program's diagnostic report in the page's language, or the text that says why it is not there. */
export function useDiagnostics(): string {
  const { t, i18n } = useTranslation();
  const lang = i18n.language;
  const [outcome, setOutcome] = useState<{ lang: string; report: string | null }>();

  useEffect(() => {
    const wanted = new AbortController();
    void collect(lang, wanted.signal)
      .catch(() => null)
      .then((report) => wanted.signal.aborted || setOutcome({ lang, report }));
    return () => wanted.abort();
  }, [lang]);

  if (outcome?.lang !== lang) return t("activity.detail.reportCollecting");
  return outcome.report ?? t("activity.detail.reportDiagUnavailable");
}

/** There is no time limit: the report includes a model request, which can take minutes. */
async function collect(lang: string, wanted: AbortSignal): Promise<string> {
  let unlisten = () => {};
  try {
    return await new Promise((resolve, reject) => {
      listenEvent("diagnostic-bundle-done", (report) => resolve(report ?? ""))
        .then((stop) => {
          unlisten = stop;
          wanted.throwIfAborted();
          wanted.addEventListener("abort", reject);
          return invokeCommand("diagnostic_bundle", { adminUrl: ADMIN_BASE_URL, lang });
        })
        .catch(reject);
    });
  } finally {
    unlisten();
  }
}
