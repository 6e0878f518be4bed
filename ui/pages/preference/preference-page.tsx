import { Globe, Info, type LucideIcon, Palette, RefreshCw, Shield, SlidersHorizontal } from "lucide-react";
import { type ComponentType, useState } from "react";
import { useTranslation } from "react-i18next";
import { RowCard } from "@/components/card";
import { NavItem } from "@/components/choices";
import { PageHeader, Section } from "@/components/page";
import { PAGE_ICONS } from "@/spine/shell/navigation";
import { AboutGroup, UpdatesGroup } from "./about-groups";
import { AppearanceGroup, GeneralGroup, NetworkGroup, PrivacyGroup } from "./general-groups";

const GROUPS = {
  general: { icon: SlidersHorizontal, Rows: GeneralGroup },
  appearance: { icon: Palette, Rows: AppearanceGroup },
  network: { icon: Globe, Rows: NetworkGroup },
  privacy: { icon: Shield, Rows: PrivacyGroup },
  updates: { icon: RefreshCw, Rows: UpdatesGroup },
  about: { icon: Info, Rows: AboutGroup },
} satisfies Record<string, { icon: LucideIcon; Rows: ComponentType }>;

type Group = keyof typeof GROUPS;

export default function PreferencePage() {
  const { t } = useTranslation("translation", { keyPrefix: "preference" });
  const [current, setCurrent] = useState<Group>("general");
  const { Rows } = GROUPS[current];

  return (
    <>
      <PageHeader icon={PAGE_ICONS.preference} title={t("title")} />
      <div className="flex min-h-0 flex-1">
        <nav aria-label={t("title")} className="flex w-40 shrink-0 flex-col gap-0.5 overflow-y-auto border-r p-2">
          {Object.entries(GROUPS).map(([group, { icon }]) => (
            <NavItem
              key={group}
              icon={icon}
              current={group === current}
              data-testid={`preference-${group}`}
              onClick={() => setCurrent(group as Group)}
            >
              {t(`groups.${group as Group}`)}
            </NavItem>
          ))}
        </nav>
        {/* biome-ignore lint/a11y/noNoninteractiveTabindex: a long group must scroll by keyboard */}
        <div tabIndex={0} className="min-h-0 flex-1 overflow-y-auto rounded-br-xl -outline-offset-2">
          <Section title={t(`groups.${current}`)} className="mx-auto max-w-2xl p-5">
            <RowCard>
              <Rows />
            </RowCard>
          </Section>
        </div>
      </div>
    </>
  );
}
