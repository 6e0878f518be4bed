import { SquareTerminal } from "lucide-react";
import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { NavItem } from "@/components/choices";
import { Page } from "@/components/page";
import { useAppDataStore } from "@/spine/data/data-provider";
import { PAGE_ICONS } from "@/spine/shell/navigation";
import { useStore } from "@/spine/store";
import { CodexCards } from "./codex-cards";
import { LoginModeCard } from "./login-mode-card";
import { OperationCards } from "./operation-cards";
import { createOperations } from "./operations";
import { AgentsMdCard, TakeoverCard, WorkdirCard } from "./setting-cards";
import { followSyncs, loadSettings } from "./settings";

export default function SoftwarePage() {
  const { t } = useTranslation();
  const store = useAppDataStore();
  const [operations] = useState(() => createOperations(store));
  const { panel } = useStore(operations.state);

  useEffect(() => {
    loadSettings(store);
    return followSyncs(store);
  }, [store]);

  return (
    <Page icon={PAGE_ICONS.software} title={t("software.title")} className="@container max-w-4xl">
      <div className="flex flex-col gap-4 @xl:flex-row @xl:gap-5">
        {/* Codex is the one component that the program manages for now. */}
        <nav aria-label={t("software.title")} className="shrink-0 @xl:w-44">
          <NavItem icon={SquareTerminal} current data-testid="software-comp-codex">
            {t("software.comp.codex")}
          </NavItem>
        </nav>
        <div className="flex min-w-0 flex-1 flex-col gap-5">
          <CodexCards panelOpen={panel !== undefined} />
          <LoginModeCard />
          <TakeoverCard />
          <AgentsMdCard />
          <WorkdirCard />
          <OperationCards operations={operations} />
        </div>
      </div>
    </Page>
  );
}
