import { Network, SquareTerminal } from "lucide-react";
import { useTranslation } from "react-i18next";
import { Button } from "@/components/button";
import { StatusCard } from "@/components/card";
import { useSelftest } from "@/spine/account/selftest";
import { InstallCodexButton, LaunchCodexButton } from "@/spine/codex/buttons";
import { useAppData } from "@/spine/data/data-provider";
import { FEATURES } from "@/spine/platform";
import { PAGE_ICONS, type PageProps } from "@/spine/shell/navigation";

const TEXTS = { keyPrefix: "overview" } as const;

export function StatusCards({ navigate }: PageProps) {
  const { t } = useTranslation("translation", TEXTS);
  const { models, enhancements } = useAppData();
  const firstNames = models.slice(0, 3).map((model) => model.name);

  return (
    <div className="grid grid-cols-2 gap-3">
      <CodexCard />
      <GatewayCard />
      <StatusCard
        icon={PAGE_ICONS.models}
        label={t("modelsLabel")}
        status="ok"
        value={t("modelsAvailable", { count: models.length })}
        detail={models.length > 0 && `${firstNames.join(" · ")} …`}
        action={
          <Button variant="outline" size="sm" onClick={() => navigate("models")}>
            {t("viewAll")}
          </Button>
        }
      />
      <StatusCard
        icon={PAGE_ICONS.mcp}
        label={t("enhanceLabel")}
        status="ok"
        value={t("enhanceSub", { count: enhancements.mcpServers })}
      />
    </div>
  );
}

function CodexCard() {
  const { t } = useTranslation("translation", TEXTS);
  const { installed, running, version, autoUpdate } = useAppData().codex;
  const card = { icon: SquareTerminal, label: "Codex", status: running ? "ok" : "error" } as const;

  if (!installed) {
    return (
      <StatusCard
        {...card}
        value={t("notInstalled")}
        detail={t(FEATURES.windows ? "windowsInstallHint" : "installHint")}
        action={<InstallCodexButton variant="brand" size="sm" data-testid="overview-download-codex" />}
      />
    );
  }
  return (
    <StatusCard
      {...card}
      value={version ? `v${version.split(".", 2).join(".")}` : t("installed")}
      detail={`${t(running ? "running" : "notRunning")} · ${t(autoUpdate ? "autoUpdateOn" : "autoUpdatePaused")}`}
      action={!running && <LaunchCodexButton variant="brand" size="sm" />}
    />
  );
}

function GatewayCard() {
  const { t } = useTranslation("translation", TEXTS);
  const { gateway, codex } = useAppData();
  const selftest = useSelftest();

  return (
    <StatusCard
      icon={Network}
      label={t("gatewayLabel")}
      status={gateway.connected ? "ok" : "error"}
      value={t(gateway.connected ? "connected" : "disconnected")}
      detail={<span className="font-mono">{gateway.baseUrl}</span>}
      action={
        <Button
          variant={codex.installed && codex.running ? "brand" : "outline"}
          size="sm"
          data-testid="overview-selftest"
          busy={selftest.running}
          onClick={selftest.open}
        >
          {t(selftest.running ? "selftesting" : "selftest")}
        </Button>
      }
    />
  );
}
