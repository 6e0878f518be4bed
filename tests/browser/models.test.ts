import type { Page } from "@playwright/test";
import { gatewayPath } from "../../dev/company/addresses";
import { expectAccessible } from "../support/accessibility";
import { expect, test } from "../support/browser";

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

  test("without the gateway nothing can be tested", async ({ page, signedIn: _, company, webView }) => {
    company.faults.fail("GET /api/v1/me/config", 503);
    await openModels(page);
    for (const control of ["test-all-models", "probe-test-glm-5"]) {
      await expect(page.getByTestId(control)).toBeDisabled();
      await expect(page.getByTestId(control)).toHaveAttribute("title", "Sign in / configure first");
    }
    expect(webView.callsOf("test_model")).toEqual([]);
  });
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
