import { useTranslation } from "react-i18next";
import { Button } from "@/components/button";
import { NavItem } from "@/components/choices";
import { StatusDot } from "@/components/status-dot";
import { PAGE_MAP } from "@/pages/page-map";
import { AccountMenu } from "../account/account-menu";
import { InstallCodexButton, LaunchCodexButton } from "../codex/buttons";
import type { AppData } from "../data/app-data";
import { useAppData } from "../data/data-provider";
import { PAGE_ICONS, type PageKey, type PageProps, sidebarGroups } from "./navigation";

export function Sidebar({ current, navigate }: PageProps & { current: PageKey }) {
  const { t } = useTranslation();
  const data = useAppData();

  return (
    <aside className="flex w-60 shrink-0 flex-col pb-2">
      {/* Where the window is dragged from. */}
      <div className="h-7 shrink-0 [app-region:drag]" />
      <nav className="flex min-h-0 flex-1 flex-col gap-2.5 overflow-y-auto px-2">
        {sidebarGroups(data, (page) => page in PAGE_MAP).map(({ label, pages }) => (
          <div key={label}>
            <p className="px-2.5 pb-1 font-medium text-muted-foreground text-xs">{t(label)}</p>
            {pages.map((page) => (
              <NavItem
                key={page}
                icon={PAGE_ICONS[page]}
                current={page === current}
                data-testid={`nav-${page}`}
                onClick={() => navigate(page)}
              >
                {t(`shell.nav.${page}`)}
              </NavItem>
            ))}
          </div>
        ))}
      </nav>
      <div className="mx-2 flex flex-col gap-1 border-sidebar-border border-t pt-2">
        <StatusLine navigate={navigate} />
        <AccountMenu navigate={navigate} />
      </div>
    </aside>
  );
}

function healthOf({ codex, gateway }: AppData) {
  if (!codex.installed) return { status: "warn", label: "shell.health.codexNotInstalled" } as const;
  if (!gateway.connected) return { status: "warn", label: "shell.health.connectingGateway" } as const;
  if (!codex.running) return { status: "warn", label: "shell.health.codexNotRunning" } as const;
  return { status: "ok", label: "shell.health.connectedOk" } as const;
}

function StatusLine({ navigate }: PageProps) {
  const { t } = useTranslation();
  const data = useAppData();
  const { installed, running } = data.codex;
  const { status, label } = healthOf(data);

  return (
    <>
      <Button
        variant="ghost"
        size="xs"
        className="justify-start gap-2.5 px-3.5 font-normal text-muted-ink"
        onClick={() => navigate("overview")}
      >
        <StatusDot status={status} pulse={status === "ok"} />
        {t(label)}
      </Button>
      {!installed && <InstallCodexButton variant="outline" size="sm" data-testid="sidebar-install-codex" />}
      {installed && !running && <LaunchCodexButton variant="outline" size="sm" />}
    </>
  );
}
