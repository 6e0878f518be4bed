import { useTranslation } from "react-i18next";
import { Badge } from "@/components/badge";
import { Button } from "@/components/button";
import { RowCard, SettingRow } from "@/components/card";
import { Page, Section } from "@/components/page";
import { useAppData } from "@/spine/data/data-provider";
import { PAGE_ICONS, type PageProps } from "@/spine/shell/navigation";
import { LanCard } from "./lan-card";

export default function RemotePage({ navigate }: PageProps) {
  const { t } = useTranslation("translation", { keyPrefix: "remotePage" });
  return (
    <Page icon={PAGE_ICONS.remote} title={t("title")}>
      <Section title={t("lanSection")}>
        <LanCard onDownload={() => navigate("software")} />
      </Section>
      <Section
        title={
          <span className="flex items-center gap-2">
            {t("cloudSection")}
            <Badge variant="brand">Pro</Badge>
          </span>
        }
      >
        <CloudCard />
      </Section>
    </Page>
  );
}

/** Only informs: the relay is connected and disconnected on the overview. */
function CloudCard() {
  const { t } = useTranslation("translation", { keyPrefix: "remotePage" });
  const { cloud } = useAppData().remote;
  return (
    <RowCard>
      <SettingRow
        title={
          <>
            {t("cloudTitle")}
            <Badge variant={cloud ? "success" : "neutral"}>{t(cloud ? "cloudConnected" : "cloudDisconnected")}</Badge>
          </>
        }
        description={t("cloudDesc")}
      >
        <Button variant="outline" size="sm" disabled>
          {t("phoneEntry")}
        </Button>
        <Button variant="outline" size="sm" disabled>
          {t(cloud ? "disconnect" : "connect")}
        </Button>
      </SettingRow>
    </RowCard>
  );
}
