import { expect, test } from "../support/browser";
import type { TestProfile } from "../support/profile";

const recordFile = "tarvel/controlled-ui/codex-onboarding-v1.jsonl";

function recordedEvents(profile: TestProfile): string[] {
  const lines = profile.exists(recordFile) ? profile.read(recordFile).trim().split("\n") : [];
  return lines.map((line) => JSON.parse(line).event);
}

test("without Codex the Store opens once by itself, and again when asked", async ({
  page,
  profile,
  signedIn: app,
  webView,
}) => {
  profile.windows.removeStoreApp();
  profile.windows.setWhere("codex", []);
  await app.invoke("redetect_codex");
  await page.goto("/");
  const prompt = page.getByTestId("codex-onboarding-modal");
  await expect(prompt).toContainText("Microsoft Store opened");

  await prompt.getByRole("button", { name: "Not now" }).click();
  await expect(page.getByRole("group", { name: "Codex" })).toContainText("Not installed");
  expect(webView.callsOf("install_codex")).toHaveLength(1);
  await page.getByTestId("sidebar-install-codex").click();
  await expect(prompt).toBeVisible();
  await expect.poll(() => webView.callsOf("install_codex")).toHaveLength(2);

  profile.windows.installStoreApp();
  await app.invoke("redetect_codex");
  await expect(prompt).toBeHidden();
});

test.describe("the onboarding acceptance mode, with an installer that times out", () => {
  test.use({ userAgent: "Mozilla/5.0 (Macintosh)", appEnv: { TARVEL_CODEX_ONBOARDING_ACCEPTANCE: "timeout" } });

  test("clicks once and records the manual fallback", async ({ page, profile }) => {
    await page.goto("/");
    await expect(page.getByTestId("codex-onboarding-error")).toContainText("timed out");
    await expect.poll(() => recordedEvents(profile)).toEqual(["preflight-timeout", "manual-fallback-presented"]);
  });
});

test.describe("the onboarding acceptance mode, with Codex installed", () => {
  test.use({ appEnv: { TARVEL_CODEX_ONBOARDING_ACCEPTANCE: "installed" } });

  test("records that no prompt appears", async ({ page, profile }) => {
    await page.goto("/");
    await expect.poll(() => recordedEvents(profile)).toEqual(["negative-control-no-modal"]);
  });
});
