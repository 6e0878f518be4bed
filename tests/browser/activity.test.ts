import type { Page } from "@playwright/test";
import settings from "../../settings.json" with { type: "json" };
import { expectAccessible } from "../support/accessibility";
import { expect, test } from "../support/browser";

const ERROR = "<b>Boom</b> & more";

test.use({ permissions: ["local-network-access", "clipboard-read", "clipboard-write"] });

test.beforeEach(async ({ page, signedIn }) => {
  await signedIn.invoke("record_client_error", { message: ERROR, kind: "error" });
  await page.goto("/");
  await page.getByTestId("nav-activity").click();
});

const rowOf = (page: Page, text: string) => page.getByTestId("activity-event").filter({ hasText: text });

async function openReport(page: Page) {
  await rowOf(page, ERROR).click();
  await page.getByRole("button", { name: "Report an issue" }).click();
  return page.getByRole("dialog", { name: "Issue report" });
}

test("a refresh brings new events, and one that fails keeps the old", async ({ page, app, webView }) => {
  const refresh = page.getByRole("button", { name: "Refresh", exact: true });
  await expect(rowOf(page, ERROR)).toContainText(`Client error${ERROR}Failed`);
  await app.invoke("record_client_error", { message: "A later error", kind: "error" });
  await refresh.click();
  await expect(rowOf(page, "A later error")).toBeVisible();

  webView.intercept("activity_log", () => Promise.reject("unreadable"));
  await refresh.click();
  await expect(page.getByRole("alert")).toContainText("Could not refresh the activity log");
  await expectAccessible(page);
  await rowOf(page, ERROR).click();
  await expect(page.getByRole("definition").last()).toHaveText(ERROR);
  await expectAccessible(page);
});

test("the audit is saved as the program wrote it", async ({ page, app, webView, profile }) => {
  await app.invoke("headless|save_dialog_answer", { path: profile.path("audit.json") });
  await page.getByRole("button", { name: "Export log" }).click();
  await expect(page.getByRole("alertdialog")).toContainText("Activity audit exported as JSON");

  const call = webView.calls.find(({ cmd }) => cmd === "export_activity_audit");
  expect(profile.read("audit.json")).toBe(app.lines.find(({ id }) => id === call?.id)?.value);
  expect(JSON.parse(profile.read("audit.json")).events).toContainEqual(expect.objectContaining({ summary: ERROR }));
  expect(webView.callsOf("plugin:dialog|save")[0]?.defaultPath).toMatch(/^tarvel-activity-audit-\d{8}\.json$/);
});

test("a failed export says why, also when the program refuses with an object", async ({ page, webView }) => {
  webView.intercept("export_activity_audit", () => Promise.reject({ code: "EIO", message: "disk full" }));
  await page.getByRole("button", { name: "Export log" }).click();
  await expect(page.getByRole("alertdialog")).toContainText("Export failed: EIO: disk full");
});

test("a report joins the event's facts to the diagnostics, and its e-mail leaves those out", async ({
  page,
  app,
  company,
}) => {
  const stall = company.faults.stall("GET /api/v1/*");
  const dialog = await openReport(page);
  await expect(dialog).toContainText("Collecting local network environment");
  await dialog.getByRole("button", { name: "Copy all" }).click();
  await expect(dialog.getByRole("button", { name: "Copied" })).toBeVisible();
  stall.release();

  const diagnostics = await app.nextEvent<string>("diagnostic-bundle-done");
  await dialog.getByRole("button", { name: "Copy all" }).click();
  await expect(dialog.getByRole("button", { name: "Copied" })).toBeVisible();
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  const [facts] = copied.split("\n\n");
  expect(facts).toMatch(new RegExp(`\nType: client.error\n.*\nError: ${ERROR}\nClient version: tarvel v[\\d.]+$`, "s"));
  expect(copied).toBe(`${facts}\n\n${diagnostics}`);
  expect(copied).not.toContain(company.state.activeWorkspace.gatewayToken);
  await expectAccessible(page);

  await dialog.getByRole("button", { name: "Send email" }).click();
  const mail = new URL(await app.nextOpened());
  expect(mail.protocol + mail.pathname).toBe(`mailto:${settings.supportMailbox}`);
  expect(Object.fromEntries(mail.searchParams)).toEqual({
    subject: "[tarvel issue report] Client error · failed",
    body: `${facts}\n\n— Please describe reproduction steps / expected behavior —\n`,
  });
});

test("a report keeps the event's facts when no diagnostics can be had", async ({ page, webView }) => {
  webView.intercept("diagnostic_bundle", () => Promise.reject("no thread"));
  await expect(await openReport(page)).toContainText(/Type: client.error.*Diagnostics collection unavailable/s);
});
