import { LogOut, RefreshCw, Stethoscope } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Badge } from "@/components/badge";
import { Button } from "@/components/button";
import { Menu, MenuDivider, MenuItem } from "@/components/menu";
import { Notice } from "@/components/notice";
import { useAppData } from "../data/data-provider";
import { PAGE_ICONS, type PageProps } from "../shell/navigation";
import { runLogoutCleanup } from "../sign-in/session";
import { QuotaCard } from "./quota-card";
import { useSelftest } from "./selftest";
import { useResync } from "./use-resync";
import { useWorkspaceSwitch } from "./use-workspace-switch";
import { WorkspaceSwitcher } from "./workspace-switcher";

export function AccountMenu({ navigate }: PageProps) {
  const { t } = useTranslation("translation", { keyPrefix: "shell.footer" });
  const { name, tier } = useAppData().account;
  const [open, setOpen] = useState(false);
  // These outlive the open menu, because what they start goes on when it closes.
  const selftest = useSelftest();
  const resync = useResync();
  const workspaceSwitch = useWorkspaceSwitch(open);

  const closeAnd = (action: () => void) => () => {
    setOpen(false);
    action();
  };

  const footer = (
    <Button variant="ghost" data-testid="account-footer" className="h-11 gap-2 px-1.5 aria-expanded:bg-foreground/8">
      <span className="grid size-7 shrink-0 place-items-center rounded-full bg-primary text-primary-foreground text-xs">
        {([...name][0] ?? "—").toUpperCase()}
      </span>
      <Identity />
      {tier && (
        <Badge variant="brand" className="capitalize">
          {tier}
        </Badge>
      )}
    </Button>
  );

  return (
    <Menu
      trigger={footer}
      above={
        resync.status && (
          <Notice data-testid="resync-status" tone={resync.status.ok ? "success" : "error"}>
            {resync.status.text}
          </Notice>
        )
      }
      open={open}
      onOpenChange={setOpen}
      className="w-70"
      data-testid="account-menu"
      aria-label={t("account")}
    >
      <div className="flex px-2 py-1">
        <Identity />
      </div>
      <MenuDivider />
      {tier && (
        <>
          <QuotaCard />
          <MenuDivider />
        </>
      )}
      <MenuItem icon={Stethoscope} data-testid="run-selftest" busy={selftest.running} onClick={closeAnd(selftest.open)}>
        {t(selftest.running ? "selftesting" : "selftestMenu")}
      </MenuItem>
      <MenuItem icon={RefreshCw} data-testid="resync-config" busy={resync.busy} onClick={() => resync.run()}>
        {t(resync.busy ? "resyncing" : "resyncMenu")}
      </MenuItem>
      <WorkspaceSwitcher {...workspaceSwitch} />
      <MenuItem
        icon={PAGE_ICONS.preference}
        data-testid="open-preferences"
        onClick={closeAnd(() => navigate("preference"))}
      >
        {t("preferences")}
      </MenuItem>
      <MenuDivider />
      <MenuItem icon={LogOut} data-testid="logout" className="text-warning-ink" onClick={closeAnd(runLogoutCleanup)}>
        {t("logout")}
      </MenuItem>
    </Menu>
  );
}

function Identity() {
  const { name, email } = useAppData().account;
  return (
    <span className="min-w-0 flex-1 text-left">
      <span className="block truncate font-medium text-[13px] leading-snug">{name || email || "—"}</span>
      {name && <span className="block truncate font-normal text-muted-ink text-xs">{email}</span>}
    </span>
  );
}
