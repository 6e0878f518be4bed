import { t } from "i18next";
import { invokeCommand } from "../commands";
import { errorText } from "../error-text";
import { subscribe } from "../events";
import { FEATURES } from "../platform";
import type { DownloadProgress } from "../records";
import { createStore } from "../store";
import { trace } from "../trace";
import { claimInstallFlow, recordManualFallback } from "./acceptance";
import { codexState } from "./status";

interface CodexInstall {
  progress?: DownloadProgress;
  /** Whether the official installer can be reached. Windows goes to the Store, and stays "idle". */
  preflight: "idle" | "checking" | "manual";
  dismissed: boolean;
  inFlight: boolean;
}

export const codexInstall = createStore<CodexInstall>({ preflight: "idle", dismissed: false, inFlight: false });

function acceptProgress(progress: DownloadProgress): void {
  const inFlight = progress.stage === "downloading" || progress.stage === "opening";
  const preflight = progress.stage === "failed" && !FEATURES.windows ? "manual" : "idle";
  codexInstall.update({ progress, preflight, inFlight });
}

export function watchInstallProgress(): void {
  subscribe("codex-install-progress", acceptProgress);
}

/** Throws the text to show when the official installer cannot be downloaded from here. */
async function checkInstallerReachable(): Promise<void> {
  const { reachable, timed_out } = await invokeCommand("codex_download_preflight").catch((failure) => {
    trace(`codex official installer preflight failed: ${errorText(failure)}`);
    return { reachable: false, timed_out: false };
  });
  if (reachable) return;
  throw new Error(t(`software.codexOnboarding.${timed_out ? "preflightTimeout" : "preflightUnavailable"}`));
}

/** What every install button starts. Once the program has taken over, the outcome arrives as events. */
export async function startCodexInstall(): Promise<void> {
  if (codexState.get().status?.installed) return;
  codexInstall.update({ dismissed: false });
  if (codexInstall.get().inFlight) return;

  const startedAt = Date.now();
  try {
    if (FEATURES.windows) {
      codexInstall.update({ inFlight: true, progress: { stage: "opening" } });
    } else {
      codexInstall.update({ inFlight: true, preflight: "checking", progress: undefined });
      if (!(await claimInstallFlow())) return codexInstall.update({ inFlight: false, preflight: "idle" });
      await checkInstallerReachable();
      codexInstall.update({ preflight: "idle", progress: { stage: "downloading" } });
    }
    await invokeCommand("install_codex");
  } catch (failure) {
    acceptProgress({ stage: "failed", error: errorText(failure) });
    if (!FEATURES.windows) await recordManualFallback(startedAt);
  }
}
