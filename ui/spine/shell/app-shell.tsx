import { Suspense, startTransition, useState } from "react";
import { AppServerProvider } from "@/app-server/provider";
import { PAGE_MAP } from "@/pages/page-map";
import { SelftestRunner } from "../account/selftest";
import { CodexInstallPrompt } from "../codex/install-prompt";
import { DataProvider } from "../data/data-provider";
import type { PageKey } from "./navigation";
import { RestartNotice } from "./restart-notice";
import { Sidebar } from "./sidebar";

/** Everything that a signed-in user sees. */
export function AppShell() {
  return (
    <DataProvider>
      <SelftestRunner>
        <AppServerProvider>
          <Layout />
        </AppServerProvider>
      </SelftestRunner>
      <CodexInstallPrompt />
    </DataProvider>
  );
}

function Layout() {
  const [current, setCurrent] = useState<PageKey>("overview");
  const CurrentPage = PAGE_MAP[current];
  // As a transition, so that the old page stays until the script of the new one has loaded.
  const navigate = (page: PageKey) => startTransition(() => setCurrent(page));

  return (
    <div data-tarvel-ui-ready="workspace" className="flex h-full bg-sidebar text-sidebar-foreground">
      <Sidebar current={current} navigate={navigate} />
      <main className="flex min-w-0 flex-1 flex-col gap-2 py-2 pr-2">
        <RestartNotice />
        <div className="flex min-h-0 flex-1 flex-col overflow-hidden rounded-xl border bg-background shadow-xs">
          <Suspense>{CurrentPage && <CurrentPage navigate={navigate} />}</Suspense>
        </div>
      </main>
    </div>
  );
}
