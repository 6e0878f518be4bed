import type { Page } from "@playwright/test";
import packageJson from "../../package.json" with { type: "json" };
import { expectAccessible } from "../support/accessibility";
import { expect, test } from "../support/browser";

const choice = (page: Page, name: string) => page.getByRole("group", { name, exact: true });
const pressed = (page: Page, group: string, option: string) =>
  expect(choice(page, group).getByRole("button", { name: option })).toHaveAttribute("aria-pressed", "true");
const openGroup = (page: Page, group: string) => page.getByTestId(`preference-${group}`).click();

async function openPreferences(page: Page): Promise<void> {
  await page.getByTestId("account-footer").click();
  await page.getByTestId("open-preferences").click();
}

test.beforeEach(async ({ page, signedIn: _app }) => {
  await page.goto("/");
});

test("the language and the theme hold over a reload, and return to the system's", async ({ page }) => {
  await openPreferences(page);
  await choice(page, "Language").getByRole("button", { name: "中文" }).click();
  await expect(page.getByRole("heading", { name: "偏好设置" })).toBeVisible();
  await openGroup(page, "appearance");
  await choice(page, "主题").getByRole("button", { name: "深色" }).click();
  await expect(page.locator("html")).toHaveClass("dark");

  await page.reload();
  await page.getByTestId("app-version").click();
  await pressed(page, "语言", "中文");
  await openGroup(page, "appearance");
  await pressed(page, "主题", "深色");
  await expect(page.locator("html")).toHaveClass("dark");

  await choice(page, "主题").getByRole("button", { name: "浅色" }).click();
  await expect(page.locator("html")).toHaveClass("light");
  await choice(page, "主题").getByRole("button", { name: "跟随系统" }).click();
  await expect(page.locator("html")).not.toHaveClass(/light|dark/);
  await openGroup(page, "general");
  await choice(page, "语言").getByRole("button", { name: "跟随系统" }).click();
  await expect(page.getByRole("heading", { name: "Preferences" })).toBeVisible();
  expect(
    await page.evaluate(() => [localStorage.getItem("tarvel_lang"), localStorage.getItem("tarvel_theme")]),
  ).toEqual([null, "system"]);
});

test("start at sign-in shows what the system holds, each time the group is shown", async ({ page, app }) => {
  await openPreferences(page);
  await choice(page, "Start at login").getByRole("button", { name: "Off" }).click();
  await expect(page.getByText("Removed from startup")).toBeVisible();
  expect(await app.invoke("autolaunch_is_enabled")).toBe(false);

  await app.invoke("set_autolaunch", { enable: true });
  await openGroup(page, "about");
  await openGroup(page, "general");
  await pressed(page, "Start at login", "On");
  await choice(page, "Start at login").getByRole("button", { name: "Off" }).click();
  await choice(page, "Start at login").getByRole("button", { name: "On" }).click();
  await expect(page.getByText("Starts automatically in the background")).toBeVisible();
  expect(await app.invoke("autolaunch_is_enabled")).toBe(true);
});

test("error reports reach the company only while the switch is on", async ({ page, company }) => {
  const raise = (message: string) =>
    page.evaluate((text) => setTimeout(() => Promise.reject(new Error(text))), message);
  const reported = () => company.requestsTo("POST /api/v1/me/error").map((request) => request.json.message);
  await openPreferences(page);
  await openGroup(page, "privacy");
  await pressed(page, "Error reports", "Off");
  await raise("kept local");

  await choice(page, "Error reports").getByRole("button", { name: "On" }).click();
  await raise("sent on");
  await expect.poll(reported).toEqual(["sent on"]);
  await page.reload();
  await openPreferences(page);
  await openGroup(page, "privacy");
  await pressed(page, "Error reports", "On");
});

test("the update check says how it went, and the versions follow Codex's real status", async ({
  page,
  app,
  profile,
  webView,
}) => {
  const tarvel = `tarvel v${packageJson.version}`;
  await page.getByTestId("app-version").click();
  await openGroup(page, "updates");
  await expect(page.getByText("Not checked for updates yet")).toBeVisible();
  for (const [answer, status] of [
    [() => Promise.reject("offline"), "Update failed: offline"],
    [() => null, "Already up to date"],
  ] as const) {
    webView.intercept("plugin:updater|check", answer);
    await page.getByRole("button", { name: "Check now" }).click();
    await expect(page.getByTestId("update-status")).toHaveText(status);
  }
  await expect(page.getByText("Last checked just now")).toBeVisible();

  await openGroup(page, "about");
  await expect(page.getByTestId("about-version")).toHaveText(`${tarvel} · Codex 26.527.31326`);
  profile.windows.removeStoreApp();
  await app.invoke("redetect_codex");
  await expect(page.getByTestId("about-version")).toHaveText(tarvel);
});

test("a clean-up refused while Codex runs keeps the user in; one that runs signs out", async ({
  page,
  app,
  profile,
}) => {
  const cleanUp = async () => {
    await page.getByRole("button", { name: "Clear Tarvel's changes to Codex" }).click();
    await page.getByRole("button", { name: "Confirm cleanup" }).click();
  };
  await app.nextEvent("config-applied");
  profile.windows.setRunning("Codex.exe");
  await openPreferences(page);
  await openGroup(page, "about");
  await cleanUp();
  await expect(page.getByRole("alert")).toHaveText("Codex / ChatGPT is still running. Fully quit it, then retry.");
  await expect(page.getByRole("button", { name: "Clear Tarvel's changes to Codex" })).toBeEnabled();
  expect(await app.invokeWithResult("get_logged_in_user")).toBeTruthy();
  expect(profile.read(".codex/config.toml")).toContain("tarvel managed");
  await expectAccessible(page);

  profile.windows.setRunning("Codex.exe", false);
  await cleanUp();
  await expect(page.getByRole("button", { name: "Sign in with the browser" })).toBeVisible();
  expect(await app.invokeWithResult("get_logged_in_user")).toBeNull();
  expect(profile.read(".codex/config.toml")).not.toContain("tarvel managed");
});

test.describe("the feedback widget", () => {
  const widget = (page: Page) => page.getByTestId("feedback-widget");
  const form = (page: Page) => page.getByRole("dialog", { name: "Stand-in feedback" });

  test.beforeEach(async ({ page }) => {
    await openPreferences(page);
    await openGroup(page, "about");
  });

  test("opens signed in, and loads once for each new sign-in", async ({ page, company }) => {
    const send = page.getByRole("button", { name: "Send feedback" });
    for (const round of [1, 2]) {
      await send.click();
      await expect(form(page)).toBeVisible();
      await expect(widget(page)).toHaveAttribute("data-status", "ready");
      expect(await page.locator("#tarvel-quackback-sdk").count()).toBe(1);
      expect(company.requestsTo("GET /feedback/api/widget/sdk.js")).toHaveLength(round);
      await form(page).getByRole("button", { name: "Close" }).click();
      await expect(form(page)).toBeHidden();
    }

    company.faults.answer("GET /api/v1/me/feedback-token", { ssoToken: "" });
    await send.click();
    await expect(page.getByText("feedback token missing")).toBeVisible();
    await expect(widget(page)).toHaveAttribute("data-status", "ready");
  });

  test("does not run a script that differs from its digest", async ({ page }) => {
    await page.route("**/feedback/api/widget/sdk.js", (route) =>
      route.fulfill({
        contentType: "text/javascript",
        headers: { "Access-Control-Allow-Origin": "*" },
        body: "window.tampered = true;",
      }),
    );
    await page.getByRole("button", { name: "Send feedback" }).click();
    await expect(widget(page)).toHaveAttribute("data-status", "error");
    expect(await page.evaluate(() => Reflect.get(window, "tampered"))).toBeUndefined();
    await expect(page.locator("#tarvel-quackback-sdk")).toHaveCount(0);
    await expect(form(page)).toHaveCount(0);
  });
});
