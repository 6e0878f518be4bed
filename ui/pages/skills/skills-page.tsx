import { useTranslation } from "react-i18next";
import { Page } from "@/components/page";
import { EmptyState } from "@/components/states";
import { PAGE_ICONS } from "@/spine/shell/navigation";

export default function SkillsPage() {
  const { t } = useTranslation();
  return (
    <Page icon={PAGE_ICONS.skills} title={t("skills.title")}>
      <EmptyState icon={PAGE_ICONS.skills} label={t("skills.emptyLabel")} />
    </Page>
  );
}
