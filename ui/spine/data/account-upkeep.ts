import { invokeCommand, invokeWithResult } from "../commands";
import { ignore } from "../error-text";
import { ADMIN_BASE_URL } from "../settings";
import type { Store } from "../store";
import { onWindowEvent, sendWindowEvent } from "../window-events";
import { listWorkspaces } from "../workspaces";
import type { AppData } from "./app-data";
import { storeCatalog } from "./catalog";
import { mergeProfile, type Profile, parseProfile, roleIn } from "./profile";
import { repeatWhileVisible } from "./refresh";

const TICK_MS = 120_000;
const PROFILE_PAUSE_MS = 15_000;
const RESYNC_PAUSE_MS = 60_000;

async function fetchProfile(): Promise<Profile | undefined> {
  return parseProfile(await invokeWithResult("me_profile", { adminUrl: ADMIN_BASE_URL }).catch(ignore));
}

async function resyncUnlessHandedOff(): Promise<void> {
  if (await invokeCommand("handoff_active").catch(ignore)) return;
  const result = await invokeWithResult("resync_config", { adminUrl: ADMIN_BASE_URL }).catch(ignore);
  if (result?.token_changed) sendWindowEvent("tarvel:token-changed");
}

/** Keeps the account, the workspace and Codex's configuration current. Returns the function that stops it. */
export function startAccountUpkeep(store: Store<AppData>): () => void {
  let stopped = false;
  let profileAskedAt = Date.now();
  let resyncedAt = Date.now();
  // Requests are numbered, so that a slow answer about the previous workspace cannot undo a switch.
  let lastAsked = 0;
  let lastShown = 0;

  function show(request: number, profile: Profile, role: string | null): void {
    if (stopped || request < lastShown) return;
    lastShown = request;
    store.update(mergeProfile(store.get(), profile, role));
    storeCatalog(store.get().models);
  }

  /** The profile is shown as soon as it is there; only the role has to wait for the workspace list. */
  async function loadAccount(): Promise<void> {
    const profile = await fetchProfile();
    if (stopped) return;
    if (!profile) return store.update(store.get().modelsStatus === "loading" ? { modelsStatus: "error" } : {});
    show(0, profile, null);
    show(0, profile, roleIn(await listWorkspaces().catch(ignore), profile));
  }

  async function refreshAccount(): Promise<void> {
    const request = ++lastAsked;
    profileAskedAt = Date.now();
    const [profile, list] = await Promise.all([fetchProfile(), listWorkspaces().catch(ignore)]);
    if (!profile) return;
    show(request, profile, roleIn(list, profile));
    sendWindowEvent("tarvel:workspace-resolved");
  }

  function tick(): void {
    if (Date.now() - profileAskedAt >= PROFILE_PAUSE_MS) void refreshAccount();
    if (Date.now() - resyncedAt < RESYNC_PAUSE_MS) return;
    resyncedAt = Date.now();
    void resyncUnlessHandedOff();
  }

  void loadAccount();
  const stopTicking = repeatWhileVisible(tick, TICK_MS);
  const stopListening = onWindowEvent("tarvel:refresh-account", refreshAccount);
  return () => {
    stopped = true;
    stopTicking();
    stopListening();
  };
}
