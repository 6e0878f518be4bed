import { expect, test } from "../support/browser";

test("a version that the server refuses blocks the window until it is updated", async ({
  page,
  signedIn: app,
  company,
}) => {
  company.state.minVersion = "99.0.0";
  await page.goto("/");
  const dialog = page.getByTestId("force-update-modal");
  await expect(dialog).toContainText("requires ≥ v99.0.0");

  for (const key of ["Escape", "Escape", "Escape"]) await page.keyboard.press(key);
  await page.mouse.click(5, 5);
  await dialog.getByRole("button", { name: "Open download page" }).click();
  expect(await app.nextOpened()).toMatch(/\/download\/tarvel\/$/);
  await expect(page.locator(":modal")).toHaveAttribute("data-testid", "force-update-modal");
});

// A real installation would end the program, so the updater's answers are played here.
test("an update is offered, shows its progress, and restarts the program", async ({ page, webView }) => {
  const banner = page.getByTestId("update-banner");
  webView.intercept("plugin:updater|check", () => ({ rid: 1, version: "9.0.0" }));
  webView.intercept("plugin:process|restart", () => null);
  webView.intercept("plugin:updater|download_and_install", async (args) => {
    const channel = Number(args.channel);
    webView.deliver({ channel, message: { kind: "started", contentLength: 400 } });
    for (const chunkLength of [100, 200]) webView.deliver({ channel, message: { kind: "progress", chunkLength } });
    await expect(banner).toContainText("Downloading 75%");
  });
  await page.goto("/");
  await expect(banner).toContainText("New version 9.0.0 available");
  expect(webView.callsOf("plugin:updater|download_and_install")).toEqual([]);

  await page.getByTestId("update-banner-install").click();
  await expect.poll(() => webView.callsOf("plugin:process|restart")).toHaveLength(1);
  await expect(page.getByRole("contentinfo")).toContainText("Last checked just now");
});

test("a version that the installer started again in place of an update says why", async ({ page, webView }) => {
  webView.intercept("plugin:updater|not_installed", () => "9.0.0");
  webView.intercept("plugin:updater|check", () => ({ rid: 1, version: "9.0.0" }));
  await page.goto("/");
  const alert = page.getByRole("alertdialog");
  await expect(alert).toContainText("could not update to 9.0.0: another program, such as Codex, holds some of its");
  await alert.getByRole("button", { name: "Confirm" }).click();
  await expect(alert).toBeHidden();
  await expect(page.getByTestId("update-banner")).toContainText("New version 9.0.0 available");
});

test("a missing package for this system is mentioned only when the user asks", async ({ page, webView }) => {
  webView.intercept("plugin:updater|check", () => Promise.reject("None of the fallback platforms were found"));
  await page.goto("/");
  await expect(page.getByText("no updater artifact published")).toBeVisible();
  await expect(page.getByRole("contentinfo").getByRole("status")).toBeEmpty();

  webView.deliver({ event: "tray-check-update", payload: null });
  await expect(page.getByRole("contentinfo")).toContainText("no automatic update for this platform");
});

test("a check or a download that does not end can be cancelled, and then nothing is installed", async ({
  page,
  webView,
}) => {
  const banner = page.getByTestId("update-banner");
  const install = page.getByTestId("update-banner-install");
  const cancel = banner.getByTestId("update-cancel");
  let checks = 0;
  let answerCheck = (_update: unknown) => {};
  let cancelDownload = () => {};
  webView.intercept("plugin:updater|check", () => {
    if (++checks !== 2) return { rid: checks, version: "9.0.0" };
    return new Promise((resolve) => {
      answerCheck = resolve;
    });
  });
  webView.intercept("plugin:updater|download_and_install", (args) => {
    webView.deliver({ channel: Number(args.channel), message: { kind: "started", contentLength: 400 } });
    return new Promise((_, reject) => {
      cancelDownload = () => reject("cancelled");
    });
  });
  webView.intercept("plugin:resources|close", (args) => {
    if (args.rid === 3) cancelDownload();
    return null;
  });
  webView.intercept("plugin:process|restart", () => null);
  await page.goto("/");
  await expect(banner).toContainText("New version 9.0.0 available");
  await expect(cancel).toBeHidden();

  await install.click();
  await expect.poll(() => checks).toBe(2);
  await cancel.click();
  await expect(banner).toContainText("Update cancelled");
  await expect(install).toBeEnabled();
  answerCheck({ rid: 2, version: "9.0.0" });
  await expect.poll(() => webView.callsOf("plugin:resources|close")).toContainEqual({ rid: 2 });
  expect(webView.callsOf("plugin:updater|download_and_install")).toEqual([]);

  await install.click();
  await expect(banner).toContainText("New version 9.0.0 found");
  await cancel.click();
  await expect.poll(() => webView.callsOf("plugin:resources|close")).toContainEqual({ rid: 3 });
  // The download's refusal comes back after the cancel, and must not turn it into a failure: a round trip lets it come.
  await page.evaluate(() => undefined);
  await expect(banner.getByRole("status")).toHaveText("Update cancelled");
  await expect(cancel).toBeHidden();
  expect(webView.callsOf("plugin:process|restart")).toEqual([]);
});
