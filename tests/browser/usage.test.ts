import type { Page } from "@playwright/test";
import { expectAccessible } from "../support/accessibility";
import { expect, test } from "../support/browser";

const openUsage = (page: Page) => page.getByTestId("nav-usage").click();

test("a team member sees the organisation's cap, their cost limits and the banner once a limit is reached", async ({
  page,
  signedIn: _app,
  company,
}) => {
  await page.goto("/");
  await openUsage(page);
  await expect(page.getByTestId("usage-org-quota")).toContainText("1.25Mused / cap 5M3.75M left");
  await expect(page.getByTestId("usage-seat-limit")).toHaveText([
    "Today$3.00 / $20.00$17.00 left",
    "This month$42.00 / $200.00$158.00 left",
  ]);
  await expect(page.getByText("Tokens you used in the organization this period")).toBeVisible();
  await expect(page.getByText("Central audit is on for your organization")).toBeVisible();
  await expect(page.getByTestId("usage-over-limit")).toBeHidden();
  await expect(page.getByTestId("usage-subscription")).toBeHidden();

  Object.assign(company.state.usage, { usedTokens: 4_750_000, usedCostTodayMicros: 20_000_000 });
  await page.getByTestId("nav-overview").click();
  await openUsage(page);
  await expect(page.getByTestId("usage-over-limit")).toHaveText(/exceeded the daily usage limit/);
  await expect(page.getByText("You're close to the org quota")).toBeVisible();
  await expect(page.getByRole("progressbar", { name: "Today" })).toHaveAttribute("aria-valuenow", "100");
  await expectAccessible(page);
});

test("a personal plan shows its subscription, and leads to team auditing", async ({ page, app, company }) => {
  await app.signIn(company, company.state.workspaces.pro);
  company.state.usage = { usedTokens: 0 };
  await page.goto("/");
  await openUsage(page);
  await expect(page.getByTestId("usage-subscription")).toContainText("$12.0used / quota $50.0remaining $38.0");
  await expect(page.getByText("Personal cost limits")).toBeHidden();
  await page.getByRole("button", { name: "Upgrade to Team" }).click();
  expect(await app.nextOpened()).toBe(`${company.url}/workspace/billing?intent=team&utm=client_usage`);
});

test("with nothing used and no limits, only the placeholder shows", async ({ page, app, company }) => {
  await app.signIn(company, company.state.workspaces.basic);
  company.faults.answer("GET /api/v1/me/usage", "rubbish");
  await page.goto("/");
  await openUsage(page);
  await expect(page.getByText("No usage yet")).toBeVisible();
  await expect(page.getByRole("heading", { name: "Central audit" })).toBeHidden();
});

test("the team page opens the console's team management", async ({ page, signedIn: app, company }) => {
  await page.goto("/");
  await page.getByTestId("nav-team").click();
  await page.getByRole("button", { name: "Open team management" }).click();
  expect(await app.nextOpened()).toBe(`${company.url}/workspace/team`);
});
