import { watchInstallProgress } from "../codex/install-flow";
import { watchCodexStatus, watchCodexUpdates } from "../codex/status";
import { watchDeepLinks } from "../sign-in/deep-links";
import { checkLoginStatus, watchRevocation } from "../sign-in/session";
import { applyTheme, readTheme } from "../theme";
import { watchAppUpdates } from "../updates/app-update";
import { installErrorReports } from "./error-reports";

/**
 * Starts what runs for the life of the page. It comes before the first render, so the program works meanwhile.
 * Settles once the sign-in check has, which decides the first screen.
 */
export function startPage(): Promise<void> {
  installErrorReports();
  applyTheme(readTheme());
  // The first screen waits for this answer, so it is asked for before the rest.
  const signInChecked = checkLoginStatus();
  watchRevocation();
  watchDeepLinks();
  watchCodexStatus();
  watchInstallProgress();
  watchAppUpdates();
  watchCodexUpdates();
  return signInChecked;
}
