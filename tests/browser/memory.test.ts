import { execFileSync } from "node:child_process";
import { expectAccessible } from "../support/accessibility";
import { expect, test } from "../support/browser";

test("Codex's memories are shown newest first, as text", async ({ page, app, company, profile }) => {
  await app.signIn(company);
  await page.goto("/");
  await page.getByTestId("nav-memory").click();
  await expect(page.getByText("No session memory yet")).toBeVisible();

  // The agent that the sync's read-back starts may have made the table already, or be making it: then wait for it.
  execFileSync("sqlite3", [
    "-cmd",
    ".timeout 10000",
    profile.path(".codex/memories_1.sqlite"),
    `CREATE TABLE IF NOT EXISTS stage1_outputs (thread_id TEXT PRIMARY KEY, source_updated_at INTEGER NOT NULL,
       raw_memory TEXT NOT NULL, rollout_summary TEXT NOT NULL, generated_at INTEGER NOT NULL, usage_count INTEGER);
     INSERT INTO stage1_outputs (thread_id, source_updated_at, rollout_summary, raw_memory, usage_count, generated_at)
     VALUES ('docs', 0, 'Undated', 'raw', NULL, 0),
       ('shop', 0, 'Prefers <b>tabs</b>', 'raw', 7, unixepoch('now', '-3 hours'))`,
  ]);
  await page.reload();
  await page.getByTestId("nav-memory").click();
  await expect(page.getByTestId("memory")).toHaveText([
    "shop3 h agoPrefers <b>tabs</b>7 citationsView source",
    "docsUndated0 citationsView source",
  ]);
  await expect(page.getByRole("button", { name: "View source" }).first()).toBeDisabled();
  await expectAccessible(page);
});
