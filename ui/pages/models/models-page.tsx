import { useEffect } from "react";
import { useTranslation } from "react-i18next";
import { Page } from "@/components/page";
import { PAGE_ICONS } from "@/spine/shell/navigation";
import { startModelsAcceptance } from "./acceptance";
import { ModelList } from "./model-list";

export default function ModelsPage() {
  const { t } = useTranslation();
  useEffect(startModelsAcceptance, []);
  return (
    <Page icon={PAGE_ICONS.models} title={t("models.title")}>
      <ModelList />
    </Page>
  );
}
