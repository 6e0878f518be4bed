import type { Page } from "@playwright/test";
import { expectAccessible } from "../support/accessibility";
import { expect, test } from "../support/browser";
import { writeConversation } from "../support/conversations";

const MARKUP = '<img src=x onerror="document.title=1">';

async function openHistory(page: Page): Promise<void> {
  await page.goto("/");
  await page.getByTestId("nav-history").click();
}

test.beforeEach(({ app, company }) => app.signIn(company));

test("conversations are listed, filtered and read, as text", async ({ page, profile }) => {
  writeConversation(profile, { id: "a", messages: [MARKUP, "<b>Bold</b>\n  indented"], time: "2026-03-05T10:00:00Z" });
  writeConversation(profile, { id: "b", messages: ["Fix the IMG tag"], cwd: "C:\\work\\blog" });
  writeConversation(profile, { id: "c", messages: ["Write the notes"], time: "2026-03-03T10:00:00Z" });
  await openHistory(page);

  const rows = page.getByTestId("history-session");
  await expect(rows).toContainText([`${MARKUP}C:\\work\\shop2 messages`, "Fix the IMG tag", "Write the notes"]);
  await expectAccessible(page);
  await page.getByTestId("history-search").fill("nothing like it");
  await expect(page.getByText("No matching sessions.")).toBeVisible();
  await page.getByTestId("history-search").fill(" Img ");
  await expect(rows).toHaveCount(2);
  await page.getByTestId("history-cwd-filter").selectOption("C:\\work\\shop");
  await expect(rows).toHaveCount(1);

  await page.getByTestId("history-session-open").click();
  const messages = page.getByRole("main").getByRole("listitem");
  await expect(messages).toHaveText([
    `You${MARKUP}`,
    "Codex<b>Bold</b> indentedgpt-5.4-mini↑ 1,000,000cached 200000↓ 100,000(reasoning 40)$0.11",
  ]);
  await expectAccessible(page);

  await page.keyboard.press("Enter");
  await expect(page.getByTestId("history-search")).toHaveValue(" Img ");
  await expect(rows).toHaveCount(1);
});

test("an export saves the conversation, says when it could not, and is silent when cancelled", async ({
  page,
  app,
  webView,
  profile,
}) => {
  writeConversation(profile, { id: "a", messages: ["计划: a/b?", "好的 🙂\r\nDone"] });
  await openHistory(page);
  await expect(page.getByTestId("history-session")).toHaveCount(1);
  await expect(page.getByTestId("history-cwd-filter")).toBeHidden();

  const alert = page.getByRole("alertdialog");
  const exportTo = async (path: string | null, button: string) => {
    const earlier = webView.callsOf("plugin:dialog|save").length;
    await app.invoke("headless|save_dialog_answer", { path });
    await page.getByTestId(button).click();
    await expect.poll(() => webView.callsOf("plugin:dialog|save")).toHaveLength(earlier + 1);
  };

  // Alerts queue up, so one for the cancelled export would be shown first.
  await exportTo(null, "history-export-a");
  await exportTo(profile.path("no such folder/plan.md"), "history-export-a");
  await expect(alert).toContainText("Export failed: ");
  await alert.getByRole("button", { name: "Confirm" }).click();

  await page.getByTestId("history-session-open").click();
  await exportTo(profile.path("plan.md"), "history-export-detail");
  await expect(alert).toContainText("Session exported as Markdown");
  expect(profile.read("plan.md")).toBe(await app.invoke("export_session_markdown", { id: "a" }));
  expect(profile.read("plan.md")).toContain("好的 🙂\r\nDone");
  expect(webView.callsOf("plugin:dialog|save").at(-1)).toEqual({
    defaultPath: expect.stringMatching(/^tarvel-session-计划-a-b-\d{8}\.md$/),
    filters: [{ name: "Markdown", extensions: ["md"] }],
  });
  await alert.getByRole("button", { name: "Confirm" }).click();

  // The file already holds this very export, and now the system swallows every write.
  webView.intercept("plugin:fs|write_text_file", () => null);
  await exportTo(profile.path("plan.md"), "history-export-detail");
  await expect(alert).toContainText("File was not written to disk");
});

test("500 conversations can be searched, and one of 2,000 messages read to its end", async ({ page, profile }) => {
  for (let n = 1; n < 500; n++) writeConversation(profile, { id: `short-${n}`, messages: [`Question ${n}`] });
  writeConversation(profile, { id: "long", messages: Array.from({ length: 2000 }, (_, n) => `Message ${n + 1}`) });
  await openHistory(page);

  await expect(page.getByTestId("history-session")).toHaveCount(500);
  await page.getByTestId("history-search").pressSequentially("message");
  await page.getByTestId("history-session-open").click();
  const last = page.getByText("Message 2000", { exact: true });
  await last.scrollIntoViewIfNeeded();
  await expect(last).toBeInViewport();
});
