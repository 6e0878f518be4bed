import { Gauge } from "lucide-react";
import { useTranslation } from "react-i18next";
import { Notice } from "@/components/notice";
import { Page } from "@/components/page";
import { EmptyState } from "@/components/states";
import { useAppData } from "@/spine/data/data-provider";
import { PAGE_ICONS } from "@/spine/shell/navigation";
import { OrgQuotaCard, SeatLimits, TokenCount } from "./org-cards";
import { CentralAudit, Subscription } from "./plan-cards";
import { exceededPeriod, hasCostLimit, isTeamMember, type OrgQuota } from "./quota";
import { useOrgQuota } from "./use-org-quota";

export default function UsagePage() {
  const { t } = useTranslation("translation", { keyPrefix: "usage" });
  const data = useAppData();
  const quota = useOrgQuota();
  const member = isTeamMember(data);
  const subscription = data.usage.quota > 0 || data.usage.used > 0;
  const orgCard = quota?.capTokens !== undefined && (
    <OrgQuotaCard usedTokens={quota.usedTokens} capTokens={quota.capTokens} />
  );

  if (!subscription && !(quota && (quota.usedTokens > 0 || hasCostLimit(quota)))) {
    return (
      <Page icon={PAGE_ICONS.usage} title={t("title")}>
        {orgCard}
        <EmptyState icon={Gauge} label={t("emptyLabel")} />
      </Page>
    );
  }
  return (
    <Page icon={PAGE_ICONS.usage} title={t("title")}>
      {quota && <OverLimitBanner quota={quota} />}
      {orgCard}
      {quota && (hasCostLimit(quota) || member) && <SeatLimits quota={quota} />}
      {subscription && <Subscription />}
      {quota && <TokenCount usedTokens={quota.usedTokens} member={member} />}
      <CentralAudit member={member} />
    </Page>
  );
}

function OverLimitBanner({ quota }: { quota: OrgQuota }) {
  const { t } = useTranslation("translation", { keyPrefix: "usage" });
  const period = exceededPeriod(quota);
  if (!period) return null;
  return (
    <Notice tone="error" data-testid="usage-over-limit">
      {t("overLimit", { period: t(period === "daily" ? "periodDaily" : "periodMonthly") })}
    </Notice>
  );
}
