import type { Page } from "@playwright/test";
import { gatewayPath } from "../../dev/company/addresses";
import { expectAccessible } from "../support/accessibility";
import { expect, test } from "../support/browser";
import { codexSettings } from "../support/sync";

async function openModels(page: Page): Promise<void> {
  await page.goto("/");
  await page.getByTestId("nav-models").click();
}

test.describe("with Codex running", () => {
  test.beforeEach(({ profile }) => profile.windows.setRunning("Codex.exe"));

  test("a model test shows its latency and efforts, and a failure its detail as text", async ({
    page,
    signedIn: app,
    company,
  }) => {
    await openModels(page);
    const row = (name: string) => page.locator(`[data-model-name="${name}"]`);
    await expect(page.locator("[data-model-name]")).toHaveCount(3);
    await expect(page.getByTestId("byok-team-readonly")).toContainText("managed by the workspace admin");
    await expect(row("gpt-5.6-sol")).toContainText("OpenAI");

    await page.getByTestId("probe-test-gpt-5.6-sol").click();
    await expect(row("gpt-5.6-sol").getByTestId("probe-pass")).toBeVisible();
    await expect(row("gpt-5.6-sol")).toContainText(/just now · ✓ \d+ms/);
    await expect(page.getByTestId("efforts-gpt-5.6-sol")).toHaveText(/^low ✓ \d+msmedium ✓ \d+mshigh ✓ \d+ms$/);
    await expect(row("gpt-5.6-sol").getByText("3/3")).toBeVisible();
    await expect(page.getByTestId("probe-test-gpt-5.6-sol")).toBeVisible();
    await expect(row("gpt-5.6-sol")).toContainText(/✓ \d+ms/);

    company.faults.fail(`POST ${gatewayPath}/responses`, 502, { body: { error: { message: "<b>overloaded</b>" } } });
    await page.getByTestId("probe-test-glm-5").click();
    await expect(row("glm-5").getByTestId("probe-fail")).toHaveText("upstream 502");
    await expect(row("glm-5").getByText("0/3")).toBeVisible();
    await row("glm-5").getByTestId("probe-fail").click();
    await expect(page.getByTestId("probe-detail-glm-5")).toHaveText("HTTP 502<b>overloaded</b>");
    expect(app.events("model-test-done")).toHaveLength(2);
    await expectAccessible(page);
  });

  test("a workspace switch forgets the results of the workspace before", async ({ page, signedIn: _, company }) => {
    const { pro } = company.state.workspaces;
    await openModels(page);
    await page.getByTestId("probe-test-gpt-5.6-terra").click();
    await expect(page.getByTestId("efforts-gpt-5.6-terra")).toBeVisible();

    await page.getByTestId("account-footer").click();
    await page.getByTestId("workspace-switcher").click();
    await page.getByRole("button", { name: pro.name }).click();
    await page.getByRole("button", { name: "Switch and restart" }).click();
    await expect(page.locator("[data-model-name]")).toHaveText([/^gpt-5.6-terra/, /^deepseek-v4/]);
    await expect(page.getByTestId("efforts-gpt-5.6-terra")).toBeHidden();
    await expect(page.locator('[data-model-name="gpt-5.6-terra"]')).not.toContainText("ms");
  });

  test("without the gateway nothing can be tested", async ({ page, signedIn: _, company, webView }) => {
    company.faults.fail("GET /api/v1/me/config", 503);
    await openModels(page);
    for (const control of ["test-all-models", "probe-test-glm-5"]) {
      await expect(page.getByTestId(control)).toBeDisabled();
      await expect(page.getByTestId(control)).toHaveAttribute("title", "Sign in / configure first");
    }
    expect(webView.callsOf("test_model")).toEqual([]);
  });

  test("a channel is saved, applied, and still there after a reload", async ({ page, app, company, profile }) => {
    await app.signIn(company, company.state.workspaces.pro);
    await openModels(page);
    await expect(page.getByText("No BYOK channels configured")).toBeVisible();

    await page.getByTestId("byok-add-channel").click();
    await page.getByTestId("byok-provider").selectOption("deepseek");
    await expect(page.getByTestId("byok-models")).toHaveValue(
      "deepseek-v4-flash, deepseek-v4-pro, deepseek-v4-flash-vision-exp",
    );
    await page.getByTestId("byok-confirm-add").click();
    await expect(page.getByTestId("byok-status")).toHaveText(/^Name and at least one model are required/);
    await page.getByTestId("byok-name").fill("Mine");
    await page.getByTestId("byok-api-key").fill("sk-mine");
    await page.getByTestId("byok-confirm-add").click();
    await expect(page.getByTestId("byok-deepseek-warning")).toBeVisible();

    await page.getByTestId("byok-save").click();
    await expect(page.getByTestId("byok-status")).toHaveText("Saved (3 models applied)");
    expect(codexSettings(profile).model_providers.tarvel).toMatchObject({
      base_url: "https://api.deepseek.com",
      experimental_bearer_token: "sk-mine",
    });

    await page.reload();
    await page.getByTestId("nav-models").click();
    const channel = page.getByTestId(/^byok-channel-[\da-f-]{36}$/);
    for (const text of ["Mine", "DeepSeek", "Direct", "keychain"]) await expect(channel).toContainText(text);
    await expect(page.getByText("sk-mine")).toHaveCount(0);
  });
});

test("a list that cannot be read is never saved over, unless the program refused it", async ({
  page,
  signedIn: app,
  company,
  webView,
}) => {
  await app.signIn(company, company.state.workspaces.basic);
  webView.intercept("list_byok_channels", () => Promise.reject("credential store locked"));
  await openModels(page);
  await expect(page.getByTestId("byok-load-error")).toContainText("credential store locked");
  await expect(page.getByTestId("byok-save")).toBeDisabled();
  await expect(page.getByTestId("byok-add-channel")).toBeDisabled();
  expect(webView.callsOf("save_byok_channels")).toEqual([]);

  webView.intercept("list_byok_channels", (args) => app.invoke("list_byok_channels", args));
  await app.invoke("keychain_set", { key: "byok_channels", value: "[{" });
  await openModels(page);
  await expect(page.getByTestId("byok-load-error")).toContainText("BYOK channel 数据损坏");
  await page.getByTestId("byok-save").click();
  await expect(page.getByTestId("byok-status")).toHaveText("Saved (0 models applied)");
  expect(await app.invoke("list_byok_channels", { plan: "basic" })).toEqual([]);
});

/** What the program records of itself in that mode, around the page's own records. */
const PROGRAM_HOOKS = ["models-app-started", "models-webview-page-load-finished", "models-navigation-hook-installed"];

test.describe("the models-interaction acceptance mode", () => {
  test.use({ appEnv: { TARVEL_MODELS_INTERACTION_MODE: "control" } });

  test("tests two models at once and opens the account menu by itself", async ({ page, profile }) => {
    const recorded = () => {
      const file = "tarvel/controlled-ui/models-interaction-v1.jsonl";
      const lines = profile.exists(file) ? profile.read(file).trim().split("\n") : [];
      return lines
        .map((line) => JSON.parse(line))
        .filter(({ event }) => !PROGRAM_HOOKS.includes(event))
        .map(({ event, model, detail }) => [event, model, detail].filter((part) => part !== null).join(" "))
        .sort();
    };
    await page.goto("/");
    await expect
      .poll(recorded)
      .toEqual([
        "concurrency-routed expected=gpt-5.6-terra,gpt-5.6-sol",
        "interaction-probe account-menu-opened",
        "loading-visible count=2",
        "model-action-started gpt-5.6-sol",
        "model-action-started gpt-5.6-terra",
        "models-actions-started count=2",
        "models-page-ready",
        "probe-command-returned gpt-5.6-sol dispatch=returned",
        "probe-command-returned gpt-5.6-terra dispatch=returned",
        "result-event gpt-5.6-sol",
        "result-event gpt-5.6-terra",
      ]);
    await expect(page.getByTestId("account-menu")).toBeHidden();
  });
});
