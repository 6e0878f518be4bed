import { ExternalLink } from "lucide-react";
import { useTranslation } from "react-i18next";
import { Button } from "@/components/button";
import { Card } from "@/components/card";
import { Page } from "@/components/page";
import { openConsolePage } from "@/spine/admin-console";
import { errorText } from "@/spine/error-text";
import { PAGE_ICONS } from "@/spine/shell/navigation";

/** Team management lives in the admin console. */
export default function TeamPage() {
  const { t } = useTranslation("translation", { keyPrefix: "team" });
  const open = () =>
    openConsolePage("/workspace/team").catch((failure) => console.error(t("failed", { msg: errorText(failure) })));

  return (
    <Page icon={PAGE_ICONS.team} title={t("title")}>
      <Card className="flex flex-wrap items-center gap-x-4 gap-y-3">
        <p className="min-w-0 flex-1 basis-48 text-muted-ink text-sm">{t("description")}</p>
        <Button variant="brand" size="sm" title={t("openHint")} onClick={open}>
          <ExternalLink />
          {t("open")}
        </Button>
      </Card>
    </Page>
  );
}
