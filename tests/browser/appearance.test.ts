import type { Page } from "@playwright/test";
import { expect, test } from "../support/browser";
import { looks, reviewScreen } from "../support/looks";
import { installPlugins } from "../support/marketplace";
import { configFile, withholdCatalog } from "../support/sync";

const backgroundOf = (page: Page) => page.evaluate(() => getComputedStyle(document.documentElement).backgroundColor);

test("the language follows the system until the user chooses, and the choice is kept", async ({ page }) => {
  await page.goto("/");
  await expect(page.getByRole("button", { name: "Use an email code instead" })).toBeVisible();
  await page.getByTestId("lang-switcher").click();
  await expect(page.getByRole("button", { name: "改用邮箱验证码" })).toBeVisible();

  await page.reload();
  await expect(page.getByTestId("lang-switcher")).toHaveText("English");
  await expect(page.locator("html")).toHaveAttribute("lang", "zh");
});

test("a stored theme wins over the system's", async ({ page }) => {
  const [light, dark] = [/oklch\(1 /, /oklch\(0\.18 /];
  await page.goto("/");
  for (const [system, stored, shown] of [
    ["dark", "blue", dark],
    ["dark", "light", light],
    ["light", "dark", dark],
    ["light", "system", light],
  ] as const) {
    await page.emulateMedia({ colorScheme: system });
    await page.evaluate((theme) => localStorage.setItem("tarvel_theme", theme), stored);
    await page.reload();
    expect(await backgroundOf(page), `${stored} on a ${system} system`).toMatch(shown);
  }
});

for (const look of looks) {
  test.describe(`${look.locale}, ${look.colorScheme}`, () => {
    test.use(look);
    test.slow(true, "every screen gets a full accessibility scan");

    test("the way in is accessible", async ({ page, company }) => {
      const mainButton = (position: number) => page.getByRole("main").getByRole("button").nth(position);
      for (const name of ["ADA-DESK", "ADA-LAPTOP", "LAB-7"]) company.issueTokens({ id: name, name });
      await page.goto("/");
      await expect(mainButton(1)).toBeVisible();
      await reviewScreen(page, "browser");

      await mainButton(1).click();
      await mainButton(-1).click();
      await page.keyboard.type("rubbish\n");
      await reviewScreen(page, "email");

      await page.locator("[type=email]").fill(company.state.email);
      await page.keyboard.press("Enter");
      await page.locator(".sent-box input").fill("ZZZZ");
      await page.keyboard.press("Enter");
      await expect(page.getByRole("alert")).toBeVisible();
      await reviewScreen(page, "code");

      await page.locator(".sent-box input").fill(company.state.mailedCodes[0]?.code ?? "");
      await page.keyboard.press("Enter");
      await page.getByRole("radio").first().check();
      await reviewScreen(page, "device-limit");

      await page.getByRole("dialog").getByRole("button").last().click();
      await expect(page.getByTestId("workspace-select")).toBeVisible();
      await reviewScreen(page, "workspace-choice");
    });

    test("the shell is accessible", async ({ page, app, company, profile }) => {
      profile.windows.setRunning("Codex.exe");
      await app.signIn(company, company.state.workspaces.pro);
      await page.goto("/");
      await expect(page.getByText(company.gatewayUrl)).toBeVisible();
      await expect(page.getByText("v26.527")).toBeVisible();
      await reviewScreen(page, "overview");

      await page.getByTestId("account-footer").click();
      await page.getByTestId("workspace-switcher").click();
      await page.getByRole("button", { name: "Example Engineering" }).click();
      await reviewScreen(page, "account-menu");

      company.faults.fail("POST /v1/responses", 502);
      await page.getByTestId("run-selftest").click();
      await expect(page.getByTestId("selftest-modal").getByText("✗").first()).toBeVisible();
      await reviewScreen(page, "self-test");
    });

    test("the tool pages are accessible", async ({ page, signedIn: _, company, profile }) => {
      withholdCatalog(company);
      profile.write(
        configFile,
        '[mcp_servers.tarvel_helper]\ncommand = "helper"\n\n[mcp_servers.files]\ncommand = "npx"\nargs = ["-y", "@modelcontextprotocol/server-filesystem", "C:\\\\work"]\n',
      );
      await installPlugins(profile, "team-tools", ["code-review", "lint"]);
      await page.goto("/");
      await page.getByTestId("nav-skills").click();
      await expect(page.getByRole("main").getByRole("heading")).toHaveCount(1);
      await reviewScreen(page, "skills");

      await page.getByTestId("nav-market").click();
      await page.getByTestId("plugin-toggle-team-tools-lint").click();
      await expect(page.getByTestId("plugin-toggle-team-tools-lint")).toHaveAttribute("aria-checked", "false");
      await reviewScreen(page, "market");

      await page.getByTestId("nav-mcp").click();
      await expect(page.getByTestId("mcp-row-files")).toBeVisible();
      await reviewScreen(page, "mcp");
    });

    test("the preferences, usage and team pages are accessible", async ({ page, signedIn: _app }) => {
      await page.goto("/");
      await page.getByTestId("nav-usage").click();
      await expect(page.getByTestId("usage-org-quota")).toBeVisible();
      await reviewScreen(page, "usage");
      await page.getByTestId("nav-team").click();
      await reviewScreen(page, "team");

      await page.getByTestId("account-footer").click();
      await page.getByTestId("open-preferences").click();
      await expect(page.getByRole("group").nth(1)).toBeVisible();
      await reviewScreen(page, "preferences");
      await page.getByTestId("preference-about").click();
      await expect(page.getByTestId("about-version")).toContainText("Codex");
      await reviewScreen(page, "preferences-about");
    });

    test("the prompts are accessible", async ({ page, signedIn: app, company, profile, webView }) => {
      profile.windows.removeStoreApp();
      profile.windows.setWhere("codex", []);
      await app.invoke("redetect_codex");
      company.faults.fail("GET /api/v1/me/config", 503);
      webView.intercept("plugin:updater|check", () => ({ rid: 1, version: "9.0.0" }));
      await page.goto("/");
      await expect(page.getByTestId("codex-onboarding-windows-install")).toBeEnabled();
      await reviewScreen(page, "install-codex");

      await page.keyboard.press("Escape");
      await reviewScreen(page, "needs-attention");

      company.state.minVersion = "9.0.0";
      await page.reload();
      await expect(page.getByTestId("force-update-modal")).toBeVisible();
      await reviewScreen(page, "forced-update");
    });

    test("the models page is accessible", async ({ page, app, company, profile }) => {
      profile.windows.setRunning("Codex.exe");
      await app.signIn(company, company.state.workspaces.pro);
      await page.goto("/");
      await page.getByTestId("nav-models").click();
      await page.getByTestId("probe-test-gpt-5.6-terra").click();
      await expect(page.getByTestId("efforts-gpt-5.6-terra")).toBeVisible();
      company.faults.fail("POST /v1/responses", 502, { body: { error: { message: "upstream overloaded" } } });
      await page.getByTestId("probe-test-deepseek-v4").click();
      await page.getByTestId("probe-fail").click();
      await page.getByTestId("probe-detail-deepseek-v4").scrollIntoViewIfNeeded();
      await reviewScreen(page, "models");

      await page.getByTestId("byok-add-channel").click();
      await page.getByTestId("byok-provider").selectOption("deepseek");
      await page.getByTestId("byok-name").fill("DeepSeek direct");
      await page.getByTestId("byok-api-key").fill("sk-mine");
      await page.getByTestId("byok-confirm-add").click();
      await page.getByTestId("byok-add-channel").click();
      await page.getByTestId("byok-confirm-add").click();
      await expect(page.getByTestId("byok-status")).not.toBeEmpty();
      await page.getByTestId("byok-channel-list").evaluate((section) => section.scrollIntoView());
      await reviewScreen(page, "byok");
    });
  });
}
