import { watchInstallProgress } from "../codex/install-flow";
import { watchCodexStatus, watchCodexUpdates } from "../codex/status";
import { once } from "../once";
import { watchDeepLinks } from "../sign-in/deep-links";
import { watchRevocation } from "../sign-in/session";
import { watchAppUpdates } from "../updates/app-update";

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
