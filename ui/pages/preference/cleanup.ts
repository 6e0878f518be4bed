import { t } from "i18next";
import { useState } from "react";
import { invokeCommand } from "@/spine/commands";
import { errorText } from "@/spine/error-text";
import { runLogoutCleanup } from "@/spine/sign-in/session";

/** What to tell the user of a refused clean-up. The program refuses by a code while Codex runs. */
export function cleanupFailureText(failure: unknown): string {
  const text = errorText(failure);
  return text === "CODEX_RUNNING" ? t("codex.stillRunning") : text;
}

/** Removes what Tarvel added to Codex, and signs out. A refused clean-up changes nothing, so the user stays. */
export function useCleanup() {
  const [confirming, setConfirming] = useState(false);
  const [busy, setBusy] = useState(false);
  // The refusal as it came, so that its text follows a change of language.
  const [refusal, setRefusal] = useState<{ reason: unknown }>();

  async function confirm(): Promise<void> {
    setBusy(true);
    setRefusal(undefined);
    try {
      await invokeCommand("uninstall_tarvel");
      await runLogoutCleanup();
    } catch (reason) {
      setRefusal({ reason });
    } finally {
      setBusy(false);
      setConfirming(false);
    }
  }

  return {
    confirming,
    busy,
    failureText: refusal && cleanupFailureText(refusal.reason),
    ask: () => setConfirming(true),
    cancel: () => setConfirming(false),
    confirm,
  };
}
