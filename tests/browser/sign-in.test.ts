import type { Page } from "@playwright/test";
import { builtInOrigin } from "../../dev/company/addresses";
import { expect, test } from "../support/browser";

const button = (page: Page, name: string) => page.getByRole("button", { name, exact: true });
const traceOf = (page: Page) => page.getByRole("complementary", { name: "Diagnostic trace" });

async function openEmailStep(page: Page) {
  await page.goto("/");
  await button(page, "Use an email code instead").click();
}

test.describe("a member of one workspace", () => {
  test.beforeEach(({ company }) => {
    company.state.memberOf = [company.state.workspaces.team];
  });

  test("signs in through the browser and finds Codex configured", async ({ page, app, company, profile, webView }) => {
    await page.goto("/");
    expect(await app.nextOpened()).toBe(`${builtInOrigin}/api/v1/auth/authorize?host=login`);
    await expect(traceOf(page)).toContainText("listeners attached");
    await expect
      .poll(() => webView.callsOf("webview_boot_event"))
      .toContainEqual({ stage: "ui-ready", detail: "login" });

    await app.openLink(company.signInLink());
    await expect(page.getByTestId("account-footer")).toContainText("ada@example.com");
    await expect(page.getByRole("group", { name: "Gateway" })).toContainText(company.gatewayUrl);
    expect(profile.read(".codex/config.toml")).toContain("gateway-token-team");
    expect(webView.callsOf("webview_boot_event")).toContainEqual({ stage: "ui-ready", detail: "workspace" });
    expect(await page.evaluate(() => JSON.stringify([localStorage, sessionStorage]))).not.toMatch(/access-|refresh-/);
  });

  test("signs in with an e-mail code, by keyboard alone", async ({ page, company }) => {
    await openEmailStep(page);
    await page.keyboard.type("grace@example.com\n");
    const code = page.getByRole("textbox", { name: "Code" });
    await expect(code).toBeFocused();

    await page.keyboard.type("zz1 ");
    await expect(code).toHaveValue("ZZ1");
    await expect(button(page, "Verify and sign in")).toBeDisabled();
    await page.keyboard.type("z\n");
    await expect(page.getByRole("alert")).toContainText("Invalid or expired code");

    await page.keyboard.press("Control+A");
    await page.keyboard.type(`${company.state.mailedCodes[0]?.code.toLowerCase()}\n`);
    await expect(page.getByTestId("account-footer")).toContainText("grace@example.com");
  });

  test("signs in with a pasted login, and is told why one fails", async ({ page, company, webView }) => {
    const paste = async (text: string) => {
      await page.getByPlaceholder("Paste your login code").fill(text);
      await button(page, "Sign in").click();
    };
    await openEmailStep(page);
    await button(page, "Have a login code?").click();
    await paste("rubbish");
    await expect(page.getByRole("alert")).toHaveText("Invalid login code format");

    await paste(company.pasteableLogin());
    await expect(page.getByTestId("account-footer")).toContainText("ada@example.com");

    await page.getByTestId("account-footer").click();
    await page.getByTestId("logout").click();
    webView.intercept("save_tokens", () => Promise.reject({ message: "store locked" }));
    await button(page, "Have a login code?").click();
    await paste(company.pasteableLogin());
    await expect(page.getByRole("alert")).toHaveText("Login failed: store locked");
  });

  test("signs another device out at the device limit", async ({ page, app, company }) => {
    company.state.deviceLimit = 2;
    for (const name of ["Desk", "Laptop"]) company.issueTokens({ id: name, name });
    await page.goto("/");
    await expect(traceOf(page)).toContainText("listeners attached");
    const link = company.signInLink();
    await app.openLink(link);

    const confirm = button(page, "Sign out selected & log in");
    await expect(page.getByRole("dialog", { name: "Device limit reached (2/2)" })).toBeVisible();
    await expect(confirm).toBeDisabled();
    await expect(page.locator("body")).toContainText("code=<redacted>");
    await expect(page.locator("body")).not.toContainText(link);

    company.faults.fail("POST /api/v1/auth/kick-device", 503, { once: true });
    await page.getByRole("radio", { name: "Laptop" }).check();
    await confirm.click();
    await expect(page.getByRole("alert")).toHaveText("Login failed: injected_failure");
    await confirm.click();
    await expect(page.getByTestId("account-footer")).toContainText("ada@example.com");
    expect(company.state.sessions.map(({ device }) => device?.id)).toEqual(["Desk", expect.stringMatching(/.{16}/)]);
  });
});

test("a member of several workspaces chooses one", async ({ page, app, company, profile }) => {
  await page.goto("/");
  await expect(traceOf(page)).toContainText("listeners attached");
  await app.openLink(company.signInLink());
  await expect(page.getByRole("radio", { name: "Example Engineering" })).toBeChecked();
  await page.getByRole("radio", { name: "Personal Pro" }).check();
  await page.getByRole("checkbox").check();

  company.faults.fail("POST /api/v1/me/workspace/select", 503, { once: true });
  await button(page, "Enter workspace").click();
  await expect(page.getByRole("alert")).toContainText("503");
  await button(page, "Enter workspace").click();

  await expect(page.getByRole("group", { name: "Gateway" })).toContainText(company.gatewayUrl);
  expect(profile.read(".codex/config.toml")).toContain("gateway-token-pro");
  expect(company.state.pickRemembered).toBe(true);
});

test("a link cannot replace a live sign-in, at start or later", async ({ page, signedIn: app, company, webView }) => {
  const { access, refresh } = company.issueTokens();
  const link = `tarvel://auth?access=${access}&refresh=${refresh}`;
  webView.intercept("plugin:deep-link|get_current", () => [link]);
  await page.goto("/");
  await page.getByTestId("account-footer").click();
  await expect(page.getByRole("group", { name: "Gateway" })).toContainText(company.gatewayUrl);
  await app.openLink(link);

  await page.getByTestId("logout").click();
  await expect(traceOf(page)).toContainText("sign-in link ignored");
  await expect(traceOf(page)).not.toContainText(access);
  expect(webView.callsOf("save_tokens")).toEqual([]);
});

test("signing out forgets the tokens and leaves Codex configured", async ({ page, signedIn: app, profile }) => {
  await page.goto("/");
  await app.nextEvent("config-applied");
  await page.getByTestId("account-footer").click();
  await page.getByTestId("logout").click();

  await expect(page.getByRole("textbox", { name: "Work email" })).toBeVisible();
  expect(await app.invokeWithResult("get_logged_in_user")).toBeNull();
  expect(profile.read(".codex/config.toml")).toContain("gateway-token-team");
});

test("a revoked session returns to sign-in without opening the browser", async ({ page, signedIn: app, company }) => {
  await page.goto("/");
  await app.nextEvent("config-applied");
  company.revokeSessions();
  await page.getByTestId("account-footer").click();

  await expect(page.getByText("Your session was revoked on the server")).toBeVisible();
  expect(app.lines.filter((line) => line.opened)).toEqual([]);
});

test("tokens that the server refuses do not open the shell", async ({ page, app }) => {
  await page.goto("/");
  await expect(traceOf(page)).toContainText("listeners attached");
  await app.openLink("tarvel://auth?access=stale&refresh=stale");

  await expect(traceOf(page)).toContainText("tokens saved from deep link");
  await expect(page.getByText("Your session was revoked on the server")).toBeVisible();
});

test("an unreadable credential store is not taken for being signed out", async ({ page, app, webView }) => {
  webView.intercept("get_logged_in_user", () => Promise.reject("store locked"));
  await page.goto("/");
  await expect(page.getByRole("alert")).toContainText("could not read the local sign-in state");
  await button(page, "Retry the check").click();

  await expect.poll(() => webView.callsOf("get_logged_in_user")).toHaveLength(2);
  expect(app.lines.filter((line) => line.opened)).toEqual([]);
});
