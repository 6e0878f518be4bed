import type { Status } from "@/components/status-dot";
import type { AppData } from "@/spine/data/app-data";
import { isRecord, parseJson } from "@/spine/json";
import type { Language } from "@/translations/section";

/** The organisation's report of this member's usage. Amounts in micros are millionths of a dollar. */
export interface OrgQuota {
  usedTokens: number;
  capTokens?: number;
  usedCostMicros: number;
  usedCostTodayMicros: number;
  dailyCostLimitMicros?: number;
  seatMonthlyCostLimitMicros?: number;
}

const isNumber = (value: unknown): value is number => typeof value === "number" && Number.isFinite(value);
const atLeast = (minimum: number, value: unknown) => (isNumber(value) && value >= minimum ? value : undefined);

/** The report in the event's text; undefined when it has no usable token count. */
export function readOrgQuota(text: string): OrgQuota | undefined {
  const report = parseJson(text);
  if (!isRecord(report) || !isNumber(report.usedTokens)) return undefined;
  return {
    usedTokens: report.usedTokens,
    capTokens: isNumber(report.capTokens) && report.capTokens > 0 ? report.capTokens : undefined,
    usedCostMicros: isNumber(report.usedCostMicros) ? report.usedCostMicros : 0,
    usedCostTodayMicros: isNumber(report.usedCostTodayMicros) ? report.usedCostTodayMicros : 0,
    dailyCostLimitMicros: atLeast(0, report.dailyCostLimitMicros),
    seatMonthlyCostLimitMicros: atLeast(0, report.seatMonthlyCostLimitMicros),
  };
}

export function hasCostLimit(quota: OrgQuota): boolean {
  return quota.dailyCostLimitMicros !== undefined || quota.seatMonthlyCostLimitMicros !== undefined;
}

/** The limit that has been reached, the daily one first; a limit of 0 is reached at once. */
export function exceededPeriod(quota: OrgQuota): "daily" | "monthly" | undefined {
  const { dailyCostLimitMicros: daily, seatMonthlyCostLimitMicros: monthly } = quota;
  if (daily !== undefined && quota.usedCostTodayMicros >= daily) return "daily";
  if (monthly !== undefined && quota.usedCostMicros >= monthly) return "monthly";
  return undefined;
}

export function isTeamMember({ workspace, account }: AppData): boolean {
  return workspace.kind.toLowerCase() === "enterprise" || account.tier.toLowerCase() === "team";
}

/** The colour of a bar of spending against a limit. */
export function spendingStatus(used: number, limit: number, percent: number): Status {
  if (used >= limit) return "error";
  return percent >= 90 ? "warn" : "brand";
}

export function formatTokens(tokens: number, language: Language): string {
  const locale = language === "zh" ? "zh-CN" : "en";
  return new Intl.NumberFormat(locale, { notation: "compact", maximumFractionDigits: 2 }).format(tokens);
}

export function formatMicros(micros: number): string {
  return `$${(micros / 1_000_000).toFixed(2)}`;
}
