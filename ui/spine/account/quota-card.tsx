import { useTranslation } from "react-i18next";
import { Button, type ButtonProps } from "@/components/button";
import { ProgressBar, percentOf } from "@/components/progress-bar";
import { openConsolePage } from "../admin-console";
import { useAppData } from "../data/data-provider";
import { ignore } from "../error-text";
import { ADMIN_BASE_URL } from "../settings";
import { isOrganization } from "../workspaces";

const TEXTS = { keyPrefix: "shell.quota" } as const;

const CONSOLE_PATHS = {
  home: "/workspace?utm=client_menu",
  billing: "/workspace/billing?utm=client_billing",
  topUp: "/workspace/billing?utm=client_menu",
  settings: "/workspace/settings?utm=client_menu",
  upgrade: "/workspace/billing?intent=pro&utm=client_menu",
};

function ConsoleButton({ to, ...props }: ButtonProps & { to: keyof typeof CONSOLE_PATHS }) {
  return (
    <Button variant="link" size="xs" onClick={() => openConsolePage(CONSOLE_PATHS[to]).catch(ignore)} {...props} />
  );
}

export function QuotaCard() {
  const { t } = useTranslation("translation", TEXTS);
  const { account, workspace } = useAppData();
  const hasCredits = account.tier === "pro" || account.tier === "team";

  return (
    <div className="flex flex-col gap-2 px-2 py-1 text-xs">
      {isOrganization(workspace.kind) ? <OrganizationQuota /> : hasCredits ? <QuotaBar /> : <BasicPlan />}
      <div className="grid grid-cols-2 gap-2">
        <ConsoleButton
          to="home"
          variant="outline"
          data-testid="account-open-console"
          title={t("openConsoleHint", { admin: ADMIN_BASE_URL })}
        >
          {t("openConsole")}
        </ConsoleButton>
        <ConsoleButton
          to="billing"
          variant="outline"
          data-testid="account-manage-billing"
          title={t("manageBillingHint")}
        >
          {t("manageBilling")}
        </ConsoleButton>
      </div>
    </div>
  );
}

function OrganizationQuota() {
  const { t } = useTranslation("translation", TEXTS);
  const { poolStatus, poolIsOwner, poolOwnerEmail } = useAppData().workspace;
  const unavailable = poolStatus === "unavailable";

  return (
    <div data-testid="account-quota-org" className="flex flex-col items-start gap-1">
      {poolStatus === "exhausted" ? (
        <>
          <p className="font-medium">{t("orgExhausted")}</p>
          <p className="wrap-anywhere text-destructive-ink">
            {t("orgExhaustedNote")}
            {poolOwnerEmail && ` · ${poolOwnerEmail}`}
          </p>
          <ConsoleButton to={poolIsOwner ? "topUp" : "settings"}>
            {t(poolIsOwner ? "orgTopup" : "contactAdmin")}
          </ConsoleButton>
        </>
      ) : (
        <>
          <p className="font-medium">{t(unavailable ? "orgUnavailable" : "orgLabel")}</p>
          <p className="text-muted-foreground">{t(unavailable ? "orgUnavailableNote" : "orgNote")}</p>
          <ConsoleButton to="settings">{t("viewWorkspace")}</ConsoleButton>
        </>
      )}
    </div>
  );
}

function QuotaBar() {
  const { t } = useTranslation("translation", TEXTS);
  const { used, quota, balance } = useAppData().usage;
  if (quota <= 0 && balance <= 0) {
    return (
      <p data-testid="account-quota-unavailable" className="text-muted-foreground">
        {t("unavailable")}
      </p>
    );
  }

  const percent = percentOf(used, quota);
  return (
    <div data-testid="account-quota" className="flex flex-col gap-1.5">
      <p className="flex justify-between font-medium">
        <span>{t("creditsLabel")}</span>
        <span>{t("remaining", { value: balance.toFixed(1) })}</span>
      </p>
      <ProgressBar
        label={t("creditsLabel")}
        percent={percent}
        status={percent > 80 ? "error" : percent >= 60 ? "warn" : "brand"}
      />
      <p className="flex justify-between text-muted-foreground">
        {t("usedThisPeriod", { period: t("thisMonth"), used: used.toFixed(1), quota })}
        <ConsoleButton to="topUp">{t("topup")}</ConsoleButton>
      </p>
    </div>
  );
}

function BasicPlan() {
  const { t } = useTranslation("translation", TEXTS);
  return (
    <div data-testid="account-quota-basic" className="flex flex-col items-start gap-1">
      <p className="font-medium">{t("basicTitle")}</p>
      <ConsoleButton to="upgrade">{t("upgrade")}</ConsoleButton>
    </div>
  );
}
