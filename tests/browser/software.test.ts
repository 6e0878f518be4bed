import { readlinkSync } from "node:fs";
import type { Page } from "@playwright/test";
import { expect, test } from "../support/browser";
import { looks, reviewScreen } from "../support/looks";
import type { TestProfile } from "../support/profile";

async function openSoftwarePage(page: Page): Promise<void> {
  await page.getByTestId("nav-software").click();
  await expect(page.getByTestId("software-comp-codex")).toHaveAttribute("aria-current", "page");
}

/** After a reload, and after a visit elsewhere, the page shows what the program has. */
async function expectKept(page: Page, check: () => Promise<void>): Promise<void> {
  await page.getByTestId("nav-overview").click();
  await openSoftwarePage(page);
  await check();
  await page.reload();
  await openSoftwarePage(page);
  await check();
}

function withoutCodex(profile: TestProfile): void {
  profile.windows.removeStoreApp();
  profile.windows.setWhere("codex", []);
}

test("the login mode, AGENTS.md and the work folder are changed in Codex's files", async ({
  page,
  signedIn: app,
  profile,
}) => {
  await page.goto("/");
  await openSoftwarePage(page);
  const mode = page.getByTestId("login-mode-current");
  await expect(mode).toHaveText("Current: Tarvel (skip login · BYOK/managed gateway)");
  await expect(page.getByTestId("login-mode-browser-note")).toBeVisible();
  await page.getByTestId("shell-chatgpt-toggle").click();
  await expect(page.getByText("Switched to ChatGPT account mode.")).toBeVisible();
  expect(await app.invoke("get_chatgpt_login")).toBe(true);
  await expectKept(page, () => expect(mode).toHaveText("Current: ChatGPT account (native login)"));

  const agents = page.getByTestId("shell-agents-md");
  await agents.fill("<!-- >>> tarvel managed (AGENTS.md) >>> -->");
  await page.getByTestId("shell-agents-save").click();
  await expect(page.getByText("Failed: 内容不能包含")).toBeVisible();
  await agents.fill("Answer in English.\n");
  await page.getByTestId("shell-agents-save").click();
  await expect(page.getByText("Saved", { exact: true })).toBeVisible();
  expect(profile.read(".codex/AGENTS.md")).toContain("\nAnswer in English.\n");
  await expectKept(page, () => expect(agents).toHaveValue("Answer in English."));

  const folder = profile.path("projects");
  await page.getByTestId("shell-workdir").fill(`  ${folder} `);
  await page.getByTestId("shell-workdir-save").click();
  await expect(page.getByText(`Codex 工作目录 → ${folder}`)).toBeVisible();
  expect(readlinkSync(profile.path("Documents/Codex"))).toBe(folder);
  await expectKept(page, () => expect(page.getByTestId("shell-workdir")).toHaveValue(folder));

  await agents.fill("");
  await page.getByTestId("shell-agents-save").click();
  await expect(page.getByText("Saved", { exact: true })).toBeVisible();
  expect(profile.read(".codex/AGENTS.md")).not.toContain("tarvel managed");
});

test("re-detect finds the Codex installed meanwhile, and its version is its own", async ({
  page,
  signedIn: app,
  profile,
  company,
}) => {
  withoutCodex(profile);
  await app.invoke("redetect_codex");
  await page.goto("/");
  await page.getByTestId("codex-onboarding-modal").getByRole("button", { name: "Not now" }).click();
  await openSoftwarePage(page);
  const row = page.getByTestId("software-codex-row");
  await expect(page.getByTestId("shell-codex-mirror-line")).toHaveText(
    `Not installed · latest ${company.state.latestCodexVersion}`,
  );
  await expect(row).toHaveText("OpenAI CodexMicrosoft Store");
  await expect(page.getByTestId("shell-codex-mirror-download")).toBeVisible();

  profile.windows.installStoreApp({ version: company.state.latestCodexVersion });
  await page.getByTestId("shell-codex-redetect").click();
  await expect(page.getByTestId("shell-codex-onboarding")).toBeHidden();
  await expectKept(page, () => expect(row).toContainText(`v${company.state.latestCodexVersion}Up to date`));
});

test("the clean-up waits until Codex has quit, and then hands Codex back", async ({ page, signedIn, profile }) => {
  profile.windows.setRunning("Codex.exe");
  await page.goto("/");
  const config = () => (profile.exists(".codex/config.toml") ? profile.read(".codex/config.toml") : "");
  await expect.poll(config).toContain("tarvel managed");
  await openSoftwarePage(page);
  const panel = page.getByTestId("codex-op-confirm");
  await page.getByTestId("shell-cleanup").click();
  await expect(panel).toContainText("Continue?");
  await panel.getByTestId("codex-op-confirm-yes").click();
  await expect(panel).toContainText("Codex / ChatGPT is running.");
  await panel.getByRole("button", { name: "I've quit — retry" }).click();
  await expect(page.getByTestId("codex-op-still-running")).toBeVisible();
  await expect(page.getByTestId("shell-recommended-defaults")).toBeDisabled();

  profile.windows.setRunning("Codex.exe", false);
  await panel.getByTestId("codex-op-confirm-yes").click();
  await expect(panel).toBeHidden();
  await expect(page.getByTestId("codex-op-msg")).toContainText("已清理：config.toml managed 块");
  expect(config()).not.toContain("tarvel managed");
  expect(await signedIn.invoke("handoff_active")).toBe(true);
  await expectKept(page, () => expect(page.getByTestId("handoff-active")).toBeVisible());
});

for (const look of looks) {
  test.describe(`${look.locale}, ${look.colorScheme}, ${look.viewport.width}`, () => {
    test.use(look);
    test.slow(true, "every screen gets a full accessibility scan");

    test("the software page is accessible", async ({ page, signedIn: app, profile }) => {
      const review = (name: string) => reviewScreen(page, name);
      withoutCodex(profile);
      await app.invoke("redetect_codex");
      await page.goto("/");
      await page.getByTestId("codex-onboarding-modal").getByRole("button").last().click();
      await openSoftwarePage(page);
      await expect(page.getByTestId("shell-codex-mirror-download")).toBeVisible();
      await review("software-without-codex");

      profile.windows.installStoreApp();
      profile.windows.setRunning("Codex.exe");
      await page.getByTestId("shell-codex-redetect").click();
      await page.getByTestId("shell-chatgpt-toggle").click();
      await expect(page.getByTestId("login-mode-browser-note")).toBeHidden();
      await review("software-login-mode");
      await page.getByTestId("shell-agents-md").fill("Answer in English.");
      await page.getByTestId("shell-agents-save").click();
      await expect(page.getByTestId("shell-agents-save")).toBeEnabled();
      await review("software-settings");

      await page.getByTestId("shell-recommended-defaults").click();
      await page.getByTestId("codex-op-confirm-yes").click();
      await expect(page.getByTestId("codex-op-still-running")).toBeVisible();
      await page.getByTestId("codex-op-confirm").scrollIntoViewIfNeeded();
      await review("software-panel");

      profile.windows.setRunning("Codex.exe", false);
      await page.getByTestId("codex-op-confirm-yes").click();
      await page.getByTestId("codex-op-msg").scrollIntoViewIfNeeded();
      await review("software-outcome");
    });
  });
}
