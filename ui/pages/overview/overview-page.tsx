import { useTranslation } from "react-i18next";
import { Badge } from "@/components/badge";
import { Button } from "@/components/button";
import { Card } from "@/components/card";
import { Page } from "@/components/page";
import { StatusDot } from "@/components/status-dot";
import { useAppVersion } from "@/spine/app-version";
import { useAppData } from "@/spine/data/data-provider";
import { FEATURES } from "@/spine/platform";
import { PAGE_ICONS, type PageProps } from "@/spine/shell/navigation";
import { RemoteBlock } from "./remote-block";
import { StatusCards } from "./status-cards";
import { WhatsNew } from "./whats-new";

export default function OverviewPage({ navigate }: PageProps) {
  const { t } = useTranslation();
  return (
    <Page
      icon={PAGE_ICONS.overview}
      title={t("overview.title")}
      action={<VersionChip onClick={() => navigate("preference")} />}
    >
      <div className="flex flex-col gap-3">
        <Summary />
        <StatusCards navigate={navigate} />
      </div>
      <WhatsNew />
      {FEATURES.macOS && <RemoteBlock />}
    </Page>
  );
}

function VersionChip({ onClick }: { onClick(): void }) {
  const version = useAppVersion();
  if (!version) return null;

  const label = `tarvel v${version}`;
  // The hint reads the same in both languages.
  return (
    <Button
      variant="ghost"
      size="xs"
      className="-mr-2 font-mono font-normal text-muted-ink"
      data-testid="app-version"
      title={`${label} · 单击查看关于`}
      onClick={onClick}
    >
      {label}
    </Button>
  );
}

function Summary() {
  const { t } = useTranslation();
  const { gateway, codex, models, workspace, account } = useAppData();
  const ready = gateway.connected && codex.running;

  return (
    <Card className="flex flex-wrap items-center gap-x-3 gap-y-1">
      <h2 className="flex flex-1 items-center gap-2.5 whitespace-nowrap font-semibold text-lg tracking-tight">
        <StatusDot status={ready ? "ok" : "warn"} pulse={ready} />
        {t(ready ? "overview.allGood" : "overview.needsAttention")}
      </h2>
      <div className="flex gap-1.5">
        {workspace.name && (
          <Badge variant="outline">
            <span className="max-w-40 truncate">{workspace.name}</span>
          </Badge>
        )}
        {account.tier && (
          <Badge variant="brand" className="capitalize">
            {account.tier}
          </Badge>
        )}
      </div>
      <p className="w-full text-[13px] text-muted-foreground">
        {gateway.connected ? t("overview.heroSub", { count: models.length }) : t("overview.heroDisconnected")}
      </p>
    </Card>
  );
}
