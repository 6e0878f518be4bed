import { ScrollText } from "lucide-react";
import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { Badge } from "@/components/badge";
import { Button } from "@/components/button";
import { RowCard } from "@/components/card";
import { Section } from "@/components/page";
import { EmptyState, ErrorState, LoadingState } from "@/components/states";
import { useAppVersion } from "@/spine/app-version";
import { formatDate } from "@/spine/format-date";
import { useStore } from "@/spine/store";
import { appUpdate, checkAppUpdate } from "@/spine/updates/app-update";
import { CancelUpdateButton } from "@/spine/updates/cancel-update";
import { currentLanguage } from "@/translations/language";
import { type ChangelogEntry, fetchChangelog, highlightsFor } from "./changelog";
import { compareVersions } from "./version-order";

const TEXTS = { keyPrefix: "overview" } as const;
const FOLDED_COUNT = 5;

export function WhatsNew() {
  const { t } = useTranslation("translation", TEXTS);
  const appVersion = useAppVersion();
  const [log, setLog] = useState<ChangelogEntry[] | "loading" | "failed">("loading");
  const newest = Array.isArray(log) ? log[0]?.version : undefined;
  const newer = appVersion && newest && compareVersions(newest, appVersion) > 0 ? newest : undefined;

  useEffect(() => {
    if (log === "loading") fetchChangelog().then(setLog, () => setLog("failed"));
  }, [log]);

  return (
    <Section
      data-testid="whats-new"
      title={t("whatsNewTitle")}
      action={newer && <Badge variant="brand">{t("whatsNewUpdateAvailable", { version: newer })}</Badge>}
    >
      <RowCard>
        <div className="flex items-center justify-between gap-3 px-4 py-2.5 text-muted-foreground text-xs">
          {t("whatsNewSubtitle")}
          {newer && <UpdateButton />}
        </div>
        {log === "loading" && <LoadingState data-testid="whats-new-loading" label={t("whatsNewLoading")} />}
        {log === "failed" && (
          <ErrorState label={t("whatsNewError")}>
            <Button variant="outline" size="sm" data-testid="whats-new-retry" onClick={() => setLog("loading")}>
              {t("whatsNewRetry")}
            </Button>
          </ErrorState>
        )}
        {Array.isArray(log) && <Entries entries={log} />}
      </RowCard>
    </Section>
  );
}

/** The banner may be dismissed or absent, so the outcome is shown beside the button that asked for it. */
function UpdateButton() {
  const { t } = useTranslation("translation", TEXTS);
  const { asked, busy, status } = useStore(appUpdate);
  return (
    <>
      <span role="status" className="wrap-anywhere flex-1 text-right">
        {asked && status?.()}
      </span>
      <Button
        variant="brand"
        size="xs"
        data-testid="whats-new-update"
        busy={busy}
        onClick={() => checkAppUpdate("interactive")}
      >
        {t("whatsNewUpdateNow")}
      </Button>
      <CancelUpdateButton />
    </>
  );
}

function Entries({ entries }: { entries: ChangelogEntry[] }) {
  const { t } = useTranslation("translation", TEXTS);
  const [expanded, setExpanded] = useState(false);
  if (entries.length === 0) return <EmptyState icon={ScrollText} label={t("whatsNewEmpty")} />;

  return (
    <>
      {(expanded ? entries : entries.slice(0, FOLDED_COUNT)).map((entry) => (
        <Entry key={entry.version} entry={entry} />
      ))}
      {entries.length > FOLDED_COUNT && (
        <div className="px-4 py-2">
          <Button variant="link" size="sm" data-testid="whats-new-toggle" onClick={() => setExpanded(!expanded)}>
            {t(expanded ? "whatsNewCollapse" : "whatsNewViewAll")}
          </Button>
        </div>
      )}
    </>
  );
}

function Entry({ entry }: { entry: ChangelogEntry }) {
  // A date without a time is read as midnight UTC, which west of Greenwich is the day before.
  const timeZone = /^\d{4}-\d\d-\d\d$/.test(entry.date) ? "UTC" : undefined;
  return (
    <article data-testid={`changelog-entry-${entry.version}`} className="px-4 py-3">
      <div className="flex items-baseline justify-between">
        <h3 className="font-semibold text-sm">v{entry.version.replace(/^v/i, "")}</h3>
        <span className="text-muted-foreground text-xs">
          {formatDate(entry.date, { year: "numeric", month: "short", day: "numeric", timeZone })}
        </span>
      </div>
      <ul className="mt-1 list-disc pl-4 text-[13px] marker:text-ring">
        {highlightsFor(entry, currentLanguage()).map((line) => (
          <li key={line}>{line}</li>
        ))}
      </ul>
    </article>
  );
}
