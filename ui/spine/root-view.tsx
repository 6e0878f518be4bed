import { type ComponentType, useEffect, useState } from "react";
import { Alerts } from "@/components/alerts";
import { useUiReady } from "./boot/handshake";
import { onNextFrame } from "./boot/next-frame";
import { startPageWatchers } from "./boot/page-watchers";
import { RelocatePrompt } from "./relocate-prompt";
import { session } from "./sign-in/session";
import { SignInScreen } from "./sign-in/sign-in-screen";
import { WorkspaceSelectScreen } from "./sign-in/workspace-select-screen";
import { useStore } from "./store";
import { ForcedUpdateDialog, UpdateBanner } from "./updates/update-notices";

/** The shell is a script of its own. It is not loaded through Suspense, which keeps a fallback up for 300 ms. */
function useAppShell(needed: boolean): ComponentType | undefined {
  const [loaded, setLoaded] = useState<{ AppShell: ComponentType }>();
  useEffect(() => {
    if (needed) void import("./shell/app-shell").then(setLoaded);
  }, [needed]);
  return needed ? loaded?.AppShell : undefined;
}

export function RootView() {
  const { state, workspaces } = useStore(session);
  const AppShell = useAppShell(state === "loggedIn");
  const choosing = state === "workspaceSelect" && workspaces;
  const waiting = state === "loading" || state === "loggedIn";

  useUiReady(AppShell || choosing ? "workspace" : waiting ? undefined : "login");
  // On the frame of the ready check above, after it, so that their answers do not hold up the first screen.
  useEffect(() => onNextFrame(startPageWatchers), []);

  return (
    <div className="flex h-full flex-col">
      <UpdateBanner />
      <div className="relative min-h-0 flex-1">
        {AppShell ? <AppShell /> : choosing ? <WorkspaceSelectScreen list={choosing} /> : <SignInScreen />}
      </div>
      <RelocatePrompt />
      <ForcedUpdateDialog />
      <Alerts />
    </div>
  );
}
