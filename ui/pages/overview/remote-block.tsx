import { useTranslation } from "react-i18next";
import { Badge } from "@/components/badge";
import { Button } from "@/components/button";
import { RowCard, SettingRow } from "@/components/card";
import { Section } from "@/components/page";
import { invokeCommand } from "@/spine/commands";
import { remoteOf } from "@/spine/data/app-data";
import { useAppData, useUpdateAppData } from "@/spine/data/data-provider";
import { errorText } from "@/spine/error-text";

export function RemoteBlock() {
  const { t } = useTranslation("translation", { keyPrefix: "overview" });
  const { remote } = useAppData();
  const updateAppData = useUpdateAppData();

  async function run(command: `${"bridge" | "relay"}_${"start" | "stop"}`) {
    try {
      const answer = await invokeCommand(command);
      updateAppData({
        remote: typeof answer === "boolean" ? { ...remote, cloud: answer } : remoteOf(answer, remote.cloud),
      });
    } catch (failure) {
      console.error(`[overview action] ${command} → ${errorText(failure)}`);
    }
  }

  return (
    <Section title={t("remoteSection")}>
      <RowCard>
        <SettingRow title={t("lanTitle")} description={t("lanSub")}>
          <Badge variant={remote.lan ? "success" : "neutral"}>{t(remote.lan ? "lanRunning" : "lanStopped")}</Badge>
          <Button variant="outline" size="sm" onClick={() => run(remote.lan ? "bridge_stop" : "bridge_start")}>
            {t(remote.lan ? "stop" : "start")}
          </Button>
        </SettingRow>
        <SettingRow
          title={
            <>
              {t("cloudTitle")}
              <Badge variant="brand">Pro</Badge>
            </>
          }
          description={t("cloudSub")}
        >
          <Badge variant={remote.cloud ? "success" : "neutral"}>
            {t(remote.cloud ? "cloudConnected" : "cloudDisconnected")}
          </Badge>
          <Button variant="outline" size="sm" onClick={() => run(remote.cloud ? "relay_stop" : "relay_start")}>
            {t(remote.cloud ? "disconnect" : "connect")}
          </Button>
        </SettingRow>
      </RowCard>
    </Section>
  );
}
