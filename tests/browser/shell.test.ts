import type { Page } from "@playwright/test";
import { expect, test } from "../support/browser";

const card = (page: Page, name: string) => page.getByRole("group", { name, exact: true });

test.beforeEach(({ profile, signedIn: _app }) => profile.windows.setRunning("Codex.exe"));

test("the overview tells a failed apply from a good one", async ({ page, company }) => {
  const outage = company.faults.fail("GET /api/v1/me/config", 503);
  await page.goto("/");
  await expect(card(page, "Gateway")).toContainText("Disconnected");
  await expect(page.getByRole("heading", { name: "Needs attention" })).toBeVisible();
  await expect(page.getByText("gateway OK")).toBeHidden();

  await page.getByTestId("account-footer").click();
  await page.getByTestId("resync-config").click();
  await expect(page.getByTestId("resync-status")).toContainText("Resync failed");
  outage.release();
  await page.getByTestId("resync-config").click();
  await expect(page.getByTestId("resync-status")).toContainText("3 models");

  await expect(page.getByRole("heading", { name: "All good" })).toBeVisible();
  await expect(page.getByText("gateway OK · 3 models available")).toBeVisible();
  await expect(card(page, "Codex")).toContainText("v26.527");
  await expect(page.getByTestId("app-version")).toHaveAttribute("title", /^tarvel v\S+ · 单击查看关于$/);
});

test("a resync says which setting of the user's makes Codex refuse it", async ({ page, profile }) => {
  profile.write(".codex/config.toml", 'forced_login_method = "chatgpt"\n');
  await page.goto("/");
  await page.getByTestId("account-footer").click();
  await page.getByTestId("resync-config").click();
  await expect(page.getByTestId("resync-status")).toContainText(
    /^Config written, but Codex will refuse to run: config\.toml 第 \d+ 行的 forced_login_method/,
  );
});

test("the restart notice shows while Codex runs, even when writing its configuration failed", async ({
  page,
  company,
  profile,
}) => {
  company.faults.fail("GET /api/v1/me/config", 503);
  await page.goto("/");
  await expect(card(page, "Gateway")).toContainText("Disconnected");
  const notice = page.getByText("Restart Codex to apply the configuration");
  await expect(notice).toBeVisible();

  profile.windows.setRunning("Codex.exe", false);
  await expect(card(page, "Codex")).toContainText("Not running");
  await expect(notice).toBeHidden();
});

test("a workspace switch is rolled back when it fails, and restarts Codex when it works", async ({
  page,
  app,
  company,
  profile,
  webView,
}) => {
  const { team, pro } = company.state.workspaces;
  const storedWorkspace = () => app.invoke("keychain_get", { key: "active_workspace" });
  const switchToPro = async () => {
    await page.getByRole("button", { name: pro.name }).click();
    await page.getByRole("button", { name: "Switch and restart" }).click();
  };
  await page.goto("/");
  await app.nextEvent("config-applied");
  await page.getByTestId("account-footer").click();
  await page.getByTestId("workspace-switcher").click();

  company.faults.fail("GET /api/v1/me/config", 503, { once: true });
  await switchToPro();
  await expect(page.getByRole("alert")).toContainText("Switch workspace failed");
  expect(await storedWorkspace()).toBe(team.id);
  expect(profile.read(".codex/config.toml")).toContain(team.gatewayToken);
  expect(webView.callsOf("restart_codex")).toEqual([]);

  await switchToPro();
  await expect(page.getByTestId("account-quota")).toContainText("$38.0 left");
  expect(await storedWorkspace()).toBe(pro.id);
  expect(profile.read(".codex/config.toml")).toContain(pro.gatewayToken);
  expect(webView.callsOf("restart_codex")).toHaveLength(1);

  await page.getByTestId("account-manage-billing").click();
  expect(await app.nextOpened()).toBe(`${company.url}/workspace/billing?utm=client_billing`);
});

test("the restart notice stays dismissed until the identity changes", async ({ page, app, company }) => {
  await page.clock.install();
  await page.goto("/");
  await page.getByRole("button", { name: "Got it" }).click();
  await app.nextEvent("config-applied");
  await page.reload();
  await app.nextEvent("config-applied");
  await expect(card(page, "Codex")).toContainText("v26.527");
  await expect(page.getByRole("button", { name: "Got it" })).toBeHidden();

  company.state.workspaces.team.gatewayToken = "rotated";
  await page.clock.fastForward("02:00");
  await expect(page.getByText("Your identity changed")).toBeVisible();
});

test("the self-test shows its steps, and gives the focus back", async ({ page, app }) => {
  await page.goto("/");
  await app.nextEvent("config-applied");
  await page.getByTestId("overview-selftest").press("Enter");
  await expect(page.getByTestId("selftest-modal").getByText(/^✓/)).toHaveCount(5);

  await page.keyboard.press("Escape");
  await expect(page.getByTestId("selftest-modal")).toBeHidden();
  await expect(page.getByTestId("overview-selftest")).toBeFocused();
});

test("the change log can be retried, folds after five entries and offers a newer version", async ({
  page,
  company,
}) => {
  company.state.downloads["/tarvel/changelog.json"] = [1, 2, 3, 4, 5, 6].map((major) => ({
    version: `${major}.0`,
    highlights: { en: ["Better"] },
  }));
  company.faults.fail("GET /download/tarvel/changelog.json", 503, { once: true });
  await page.goto("/");
  await page.getByTestId("whats-new-retry").click();

  await expect(page.getByTestId("whats-new")).toContainText("New version 6.0");
  await expect(page.getByTestId(/^changelog-entry-/)).toHaveCount(5);
  await page.getByTestId("whats-new-toggle").click();
  await expect(page.getByTestId("changelog-entry-1.0")).toBeVisible();
});

test("an uncaught error leaves the machine only with the user's consent", async ({ page, company, webView }) => {
  const rejectWith = (message: string) => page.addScriptTag({ content: `Promise.reject(new Error("${message}"))` });
  await page.goto("/");
  await expect(page.getByTestId("account-footer")).toBeVisible();
  await rejectWith("private");
  await expect.poll(() => webView.callsOf("record_client_error")).toHaveLength(1);

  await page.evaluate(() => localStorage.setItem("tarvel_error_reporting", "1"));
  await rejectWith("shared");
  await expect
    .poll(() => company.requestsTo("POST /api/v1/me/error").map((request) => request.json.message))
    .toEqual(["shared"]);
  expect(webView.callsOf("report_error")).toHaveLength(1);
});
