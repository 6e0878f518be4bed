import type { Page } from "@playwright/test";
import { expectAccessible } from "../support/accessibility";
import { expect, test } from "../support/browser";
import { installPlugins } from "../support/marketplace";
import { codexSettings, withholdCatalog } from "../support/sync";

test.beforeEach(async ({ signedIn: _, company, profile }) => {
  withholdCatalog(company);
  await installPlugins(profile, "mine", ["demo", "tools"]);
  await installPlugins(profile, "theirs", ["demo"]);
});

async function openMarket(page: Page): Promise<void> {
  await page.getByTestId("nav-market").click();
  await expect(page.getByRole("heading", { name: "mine" })).toBeVisible();
}

const toggle = (page: Page, marketplace: string, name: string) =>
  page.getByTestId(`plugin-toggle-${marketplace}-${name}`);

const enabledIn = (profile: Parameters<typeof codexSettings>[0], id: string) => () =>
  codexSettings(profile).plugins[id]?.enabled;

test("a switch changes Codex's configuration, and the page shows it when it comes back", async ({ page, profile }) => {
  await page.goto("/");
  await openMarket(page);
  await expect(page.getByRole("main").getByText(/\d+ \/ \d+ enabled/)).toHaveText(["2 / 2 enabled", "1 / 1 enabled"]);
  const theirs = toggle(page, "theirs", "demo");
  await expect(theirs).toHaveAccessibleName("Click to disable demo");
  await expectAccessible(page);

  await theirs.click();
  await expect(theirs).toHaveAttribute("aria-checked", "false");
  await expect(theirs).toHaveAccessibleName("Click to enable demo");
  await expect.poll(enabledIn(profile, "demo@theirs")).toBe(false);
  expect(enabledIn(profile, "demo@mine")()).toBe(true);
  await expect(page.getByText("0 / 1 enabled")).toBeVisible();

  await page.getByTestId("nav-overview").click();
  await openMarket(page);
  await expect(theirs).toHaveAttribute("aria-checked", "false");
  await expect(toggle(page, "mine", "demo")).toHaveAttribute("aria-checked", "true");

  await page.reload();
  await openMarket(page);
  await expect(theirs).toHaveAttribute("aria-checked", "false");
  await theirs.click();
  await expect.poll(enabledIn(profile, "demo@theirs")).toBe(true);
});

test("a refused switch says why and takes back only its own row", async ({ page, app, webView, profile }) => {
  let refuse = () => {};
  const refusal = new Promise<void>((resolve) => {
    refuse = resolve;
  });
  webView.intercept("set_plugin_enabled", async (args) => {
    if (args.plugin !== "tools@mine") return app.invoke("set_plugin_enabled", args);
    await refusal;
    throw new Error("config.toml <b>busy</b>");
  });
  await page.goto("/");
  await openMarket(page);

  // The refusal comes while the other switch has gone through.
  await toggle(page, "mine", "tools").click();
  await toggle(page, "mine", "demo").click();
  await expect.poll(enabledIn(profile, "demo@mine")).toBe(false);
  refuse();
  const alert = page.getByRole("alertdialog");
  await expect(alert).toContainText("Toggle failed: config.toml <b>busy</b>");
  await alert.getByRole("button", { name: "Confirm" }).click();
  await expect(toggle(page, "mine", "tools")).toHaveAttribute("aria-checked", "true");
  await expect(toggle(page, "mine", "demo")).toHaveAttribute("aria-checked", "false");
  expect(enabledIn(profile, "tools@mine")()).toBe(true);
});
