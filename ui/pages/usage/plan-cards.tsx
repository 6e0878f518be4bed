import { useTranslation } from "react-i18next";
import { Button } from "@/components/button";
import { Card } from "@/components/card";
import { Section } from "@/components/page";
import { ProgressBar, percentOf } from "@/components/progress-bar";
import { openConsolePage } from "@/spine/admin-console";
import { useAppData } from "@/spine/data/data-provider";
import { ignore } from "@/spine/error-text";
import { CONSOLE_HOST, Figure, Titled } from "./headings";

const UPGRADE_PATH = "/workspace/billing?intent=team&utm=client_usage";

/** The subscription's money this month. Unlike the others, its remainder goes below zero. */
export function Subscription() {
  const { t } = useTranslation();
  const { usage, account } = useAppData();
  const { used, quota } = usage;
  const title = t("usage.periodQuota", { period: t("shell.quota.thisMonth") });

  return (
    <Section title={<Titled badge={account.tier}>{title}</Titled>} data-testid="usage-subscription">
      <Card className="flex flex-col gap-2">
        <div className="flex flex-wrap items-baseline justify-between gap-x-3">
          <Figure value={`$${used.toFixed(1)}`}>{t("usage.used", { quota: quota.toFixed(1) })}</Figure>
          <span className="text-muted-ink text-xs">{t("usage.remaining", { value: (quota - used).toFixed(1) })}</span>
        </div>
        <ProgressBar label={title} percent={percentOf(used, quota)} />
      </Card>
    </Section>
  );
}

export function CentralAudit({ member }: { member: boolean }) {
  const { t } = useTranslation("translation", { keyPrefix: "usage" });
  return (
    <Section title={<Titled badge="Team">{t("centralAudit")}</Titled>}>
      <Card className="flex flex-wrap items-center gap-x-4 gap-y-2">
        <div className="min-w-0 flex-1 basis-48">
          <p className="font-medium text-sm">{t(member ? "orgAggTitle" : "aggTitle")}</p>
          <p className="wrap-anywhere mt-0.5 text-muted-foreground text-xs">
            {t(member ? "orgAggDesc" : "aggDesc", { admin: CONSOLE_HOST })}
          </p>
        </div>
        {!member && (
          <Button variant="brand" size="sm" onClick={() => openConsolePage(UPGRADE_PATH).catch(ignore)}>
            {t("upgrade")}
          </Button>
        )}
      </Card>
    </Section>
  );
}
