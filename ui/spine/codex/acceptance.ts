// The page's side of the onboarding acceptance mode. Without that mode, nothing here has any effect.
import { findByAutomationId } from "../automation-id";
import { invokeCommand } from "../commands";
import { delay, poll } from "../delay";
import { ignore } from "../error-text";
import { once } from "../once";
import { trace } from "../trace";

declare global {
  interface Window {
    /** Shared with the script that the program injects in this mode, so that only one of the two clicks. */
    __tarvelCodexOnboardingAutoClickStarted?: boolean;
  }
}

const onboardingMode = once(() => invokeCommand("codex_onboarding_fixture_mode").catch(ignore));

function record(event: string, startedAt: number): void {
  invokeCommand("codex_onboarding_record", { event, elapsedMs: Math.max(0, Date.now() - startedAt) }).catch(ignore);
}

/** An acceptance run gets one install flow per process. */
export async function claimInstallFlow(): Promise<boolean> {
  return !(await onboardingMode()) || invokeCommand("codex_onboarding_claim_flow").catch(() => false);
}

export async function recordManualFallback(startedAt: number): Promise<void> {
  if (!(await onboardingMode())) return;
  const button = await poll(() => findByAutomationId("codex-onboarding-manual-install"), { everyMs: 50, forMs: 2000 });
  if (button) record("manual-fallback-presented", startedAt);
  else trace("codex manual install fallback did not render");
}

export const clickInstallButton = once(async () => {
  if (!(await onboardingMode())) return;
  await poll(
    () => {
      if (window.__tarvelCodexOnboardingAutoClickStarted) return true;
      const button = findByAutomationId("codex-onboarding-mac-install");
      if (!button?.matches(":enabled")) return false;
      window.__tarvelCodexOnboardingAutoClickStarted = true;
      button.click();
      return true;
    },
    { everyMs: 100, forMs: 30_000 },
  );
});

/** The control run: with Codex installed, the prompt must not appear. */
export const recordPromptAbsence = once(async () => {
  const startedAt = Date.now();
  if ((await onboardingMode()) !== "installed") return;
  await delay(100);
  const present = findByAutomationId("codex-onboarding-modal");
  record(present ? "negative-control-modal-present" : "negative-control-no-modal", startedAt);
});
