import { expect, test } from "../support/browser";

test("a page that never gets ready is reloaded once, and then gives way to the failure panel", async ({
  page,
  profile,
}) => {
  const stages = () => profile.read(".codex/tarvel-webview-startup.jsonl").match(/boot-\w+|user-reload|ui-ready/g);
  await page.clock.install();
  await page.route("**/assets/*.js", (route) => route.abort());
  await page.goto("/");
  await expect(page.getByRole("status")).toContainText("Tarvel is starting");

  await Promise.all([page.waitForEvent("load"), page.clock.fastForward(12_000)]);
  await page.clock.fastForward(12_000);
  await expect(page.getByRole("alert")).toContainText("Tarvel could not finish starting.");

  await page.unroute("**/assets/*.js");
  await page.getByRole("button", { name: "Reload" }).click();
  await expect.poll(stages).toEqual(["boot-reload", "boot-timeout", "user-reload", "ui-ready"]);
});

test("when only the page's second script fails to load, the placeholder stays and the failure is recorded", async ({
  page,
  webView,
}) => {
  await page.route("**/assets/render-page-*.js", (route) => route.abort());
  await page.goto("/");
  await expect(page.getByRole("status")).toContainText("Tarvel is starting / Tarvel 正在启动...");
  await expect
    .poll(() => webView.callsOf("record_client_error").map(({ message }) => message))
    .toEqual([expect.stringMatching(/render-page-.*did not load/)]);
});

test("a link to a new window opens in the user's browser", async ({ page, app }) => {
  await page.route("**/assets/*.js", (route) => route.abort());
  await page.goto("/");
  await page.evaluate(() => {
    document.body.innerHTML = '<a href="https://example.com/help" target="_blank">help</a>';
  });
  await page.getByRole("link").click();
  expect(await app.nextOpened()).toBe("https://example.com/help");
  expect(page.context().pages()).toHaveLength(1);
});
