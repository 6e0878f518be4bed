import { useTranslation } from "react-i18next";
import { Button, type ButtonProps } from "@/components/button";
import { invokeCommand } from "../commands";
import { delay } from "../delay";
import { useAction } from "../use-action";
import { startCodexInstall } from "./install-flow";

/** Codex takes a moment to show itself, in which a second click would start it twice. */
const SETTLE_MS = 3000;

export function LaunchCodexButton(props: ButtonProps) {
  const { t } = useTranslation();
  const launch = useAction(() => invokeCommand("launch_codex").finally(() => delay(SETTLE_MS)));
  return (
    <Button
      data-testid="launch-codex"
      title={launch.error || undefined}
      busy={launch.busy}
      onClick={() => launch.run()}
      {...props}
    >
      {t(launch.busy ? "overview.launching" : "overview.launchCodex")}
    </Button>
  );
}

export function InstallCodexButton(props: ButtonProps) {
  const { t } = useTranslation();
  return (
    <Button data-testid="install-codex" onClick={startCodexInstall} {...props}>
      {t("overview.installCodex")}
    </Button>
  );
}
