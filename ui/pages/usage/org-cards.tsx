import { useTranslation } from "react-i18next";
import { Card } from "@/components/card";
import { cn } from "@/components/class-names";
import { Section } from "@/components/page";
import { ProgressBar, percentOf } from "@/components/progress-bar";
import { currentLanguage } from "@/translations/language";
import { CONSOLE_HOST, Figure, Titled } from "./headings";
import { formatMicros, formatTokens, hasCostLimit, type OrgQuota, spendingStatus } from "./quota";

const TEXTS = { keyPrefix: "usage" } as const;

export function OrgQuotaCard({ usedTokens, capTokens }: { usedTokens: number; capTokens: number }) {
  const { t } = useTranslation("translation", TEXTS);
  const tokens = (count: number) => formatTokens(count, currentLanguage());
  const percent = percentOf(usedTokens, capTokens);
  const nearLimit = percent >= 90;

  return (
    <Section title={<Titled badge="Team">{t("orgQuotaTitle")}</Titled>} data-testid="usage-org-quota">
      <Card className={cn("flex flex-col gap-2", nearLimit && "border-warning")}>
        <div className="flex flex-wrap items-baseline justify-between gap-x-3">
          <Figure value={tokens(usedTokens)}>{t("orgQuotaUsed", { cap: tokens(capTokens) })}</Figure>
          <span className="text-muted-ink text-xs">
            {t("orgQuotaRemaining", { value: tokens(Math.max(0, capTokens - usedTokens)) })}
          </span>
        </div>
        <ProgressBar label={t("orgQuotaTitle")} percent={percent} status={nearLimit ? "warn" : "brand"} />
        {nearLimit && <p className="text-warning-ink text-xs">{t("orgQuotaNearLimit")}</p>}
      </Card>
      <p className="text-muted-foreground text-xs">{t("orgQuotaScopeNote")}</p>
    </Section>
  );
}

function LimitRow({ label, used, limit }: { label: string; used: number; limit: number }) {
  const { t } = useTranslation("translation", TEXTS);
  const percent = percentOf(used, limit);
  return (
    <div className="flex flex-col gap-1.5 px-4 py-3" data-testid="usage-seat-limit">
      <div className="flex flex-wrap items-baseline justify-between gap-x-3 text-sm">
        <span className="font-medium">{label}</span>
        <span className="font-mono text-xs">
          {formatMicros(used)} / {formatMicros(limit)}
        </span>
      </div>
      <ProgressBar label={label} percent={percent} status={spendingStatus(used, limit, percent)} />
      <span className="text-muted-ink text-xs">
        {t("seatRemaining", { value: formatMicros(Math.max(0, limit - used)) })}
      </span>
    </div>
  );
}

export function SeatLimits({ quota }: { quota: OrgQuota }) {
  const { t } = useTranslation("translation", TEXTS);
  const { dailyCostLimitMicros: daily, seatMonthlyCostLimitMicros: monthly } = quota;
  return (
    <Section title={<Titled badge="Team">{t("seatLimitTitle")}</Titled>}>
      {hasCostLimit(quota) ? (
        <>
          <Card className="divide-y p-0">
            {daily !== undefined && (
              <LimitRow label={t("seatDailyLabel")} used={quota.usedCostTodayMicros} limit={daily} />
            )}
            {monthly !== undefined && (
              <LimitRow label={t("seatMonthlyLabel")} used={quota.usedCostMicros} limit={monthly} />
            )}
          </Card>
          <p className="text-muted-foreground text-xs">{t("seatScopeNote")}</p>
        </>
      ) : (
        <Card>
          <p className="font-medium text-sm">{t("seatNoLimit")}</p>
          <p className="mt-0.5 text-muted-foreground text-xs">{t("seatNoLimitDesc")}</p>
        </Card>
      )}
    </Section>
  );
}

export function TokenCount({ usedTokens, member }: { usedTokens: number; member: boolean }) {
  const { t } = useTranslation("translation", TEXTS);
  return (
    <Section title={<Titled badge={t("personalBadge")}>{t("tokensTitle")}</Titled>}>
      <Card className="flex flex-col gap-1">
        <Figure value={formatTokens(usedTokens, currentLanguage())}>
          {t(member ? "tokensThisPeriodOrg" : "tokensThisPeriodPersonal")}
        </Figure>
        {member && <p className="text-muted-foreground text-xs">{t("personalScopeNote", { admin: CONSOLE_HOST })}</p>}
      </Card>
    </Section>
  );
}
