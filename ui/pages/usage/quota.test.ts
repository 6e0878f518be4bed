import { expect, test } from "vitest";
import { exceededPeriod, formatMicros, formatTokens, type OrgQuota, readOrgQuota, spendingStatus } from "./quota";

const report = (fields: object) => JSON.stringify({ usedTokens: 0, ...fields });

test.each([
  ["not JSON", "{", undefined],
  ["a text count", '{"usedTokens":"95"}', undefined],
  [
    "a cap of 0 and negative limits",
    report({ capTokens: 0, dailyCostLimitMicros: -1, seatMonthlyCostLimitMicros: "5" }),
    { usedTokens: 0, usedCostMicros: 0, usedCostTodayMicros: 0 },
  ],
  [
    "limits of 0",
    report({ usedTokens: 95, capTokens: 100, dailyCostLimitMicros: 0, usedCostMicros: null }),
    { usedTokens: 95, capTokens: 100, usedCostMicros: 0, usedCostTodayMicros: 0, dailyCostLimitMicros: 0 },
  ],
])("a report with %s", (_, text, quota) => {
  const read = readOrgQuota(text);
  expect(read && Object.fromEntries(Object.entries(read).filter(([, value]) => value !== undefined))).toEqual(quota);
});

const spending = (fields: Partial<OrgQuota>): OrgQuota => ({
  usedTokens: 0,
  usedCostMicros: 0,
  usedCostTodayMicros: 0,
  ...fields,
});

test.each([
  [{ dailyCostLimitMicros: 0 }, "daily"],
  [
    {
      dailyCostLimitMicros: 5_000_000,
      seatMonthlyCostLimitMicros: 100_000_000,
      usedCostTodayMicros: 6_000_000,
      usedCostMicros: 120_000_000,
    },
    "daily",
  ],
  [{ dailyCostLimitMicros: 5_000_000, seatMonthlyCostLimitMicros: 0, usedCostTodayMicros: 4_999_999 }, "monthly"],
  [{ seatMonthlyCostLimitMicros: 100_000_000, usedCostMicros: 99_000_000 }, undefined],
  [{ usedCostTodayMicros: 9e12 }, undefined],
])("the spending %j is over the %s limit", (fields, period) => {
  expect(exceededPeriod(spending(fields))).toBe(period);
});

test("a bar warns from 90 percent and alarms at the limit", () => {
  expect([spendingStatus(89, 100, 89), spendingStatus(90, 100, 90), spendingStatus(0, 0, 0)]).toEqual([
    "brand",
    "warn",
    "error",
  ]);
});

test("tokens are counted in the reader's language, and money to the cent", () => {
  expect([formatTokens(1_500_000, "en"), formatTokens(1_500_000, "zh"), formatTokens(1_234_567, "en")]).toEqual([
    "1.5M",
    "150万",
    "1.23M",
  ]);
  expect([formatMicros(3_000_000), formatMicros(1_234_567)]).toEqual(["$3.00", "$1.23"]);
});
