import { useEffect } from "react";
import { useTranslation } from "react-i18next";
import { Page } from "@/components/page";
import { useAppData } from "@/spine/data/data-provider";
import { PAGE_ICONS } from "@/spine/shell/navigation";
import { startModelsAcceptance } from "./acceptance";
import { ByokEditor } from "./byok/byok-editor";
import { ModelList } from "./model-list";

export default function ModelsPage() {
  const { t } = useTranslation();
  const { models } = useAppData();
  useEffect(startModelsAcceptance, []);
  return (
    <Page icon={PAGE_ICONS.models} title={t("models.title")}>
      <ByokEditor primary={models.length === 0} />
      <ModelList />
    </Page>
  );
}
