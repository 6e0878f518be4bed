import { watchInstallProgress } from "../codex/install-flow";
import { watchCodexStatus, watchCodexUpdates } from "../codex/status";
import { once } from "../once";
import { watchDeepLinks } from "../sign-in/deep-links";
import { checkLoginStatus, watchRevocation } from "../sign-in/session";
import { applyTheme, readTheme } from "../theme";
import { watchAppUpdates } from "../updates/app-update";
import { installErrorReports } from "./error-reports";

/**
 * Does what the first render needs. The sign-in check decides the first screen, so it is asked for before the rest;
 * the returned promise settles once it has answered.
 */
export function startPage(): Promise<void> {
  installErrorReports();
  applyTheme(readTheme());
  return checkLoginStatus();
}

/**
 * Starts what runs for the life of the page. `RootView` calls it on the frame that first draws it, so that none of
 * these answers holds up the first screen.
 */
export const startPageWatchers = once(() => {
  watchRevocation();
  watchDeepLinks();
  watchCodexStatus();
  watchInstallProgress();
  watchAppUpdates();
  watchCodexUpdates();
});
