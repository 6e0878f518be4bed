import { execFileSync } from "node:child_process";
import { expectAccessible } from "../support/accessibility";
import { expect, test } from "../support/browser";

test("Codex's memories are shown newest first, as text", async ({ page, app, company, profile }) => {
  await app.signIn(company);
  await page.goto("/");
  await page.getByTestId("nav-memory").click();
  await expect(page.getByText("No session memory yet")).toBeVisible();

  execFileSync("sqlite3", [
    profile.path(".codex/memories_1.sqlite"),
    `CREATE TABLE stage1_outputs (thread_id, rollout_summary, raw_memory, usage_count, generated_at);
     INSERT INTO stage1_outputs VALUES
       ('shop', 'Undated', 'raw', NULL, 0),
       ('shop', 'Prefers <b>tabs</b>', 'raw', 7, unixepoch('now', '-3 hours'))`,
  ]);
  await page.reload();
  await page.getByTestId("nav-memory").click();
  await expect(page.getByTestId("memory")).toHaveText([
    "shop3 h agoPrefers <b>tabs</b>7 citationsView source",
    "shopUndated0 citationsView source",
  ]);
  await expect(page.getByRole("button", { name: "View source" }).first()).toBeDisabled();
  await expectAccessible(page);
});
