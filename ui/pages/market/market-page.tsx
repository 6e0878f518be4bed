import { Check } from "lucide-react";
import type { ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { Badge } from "@/components/badge";
import { RowCard } from "@/components/card";
import { Page, Section } from "@/components/page";
import { Switch } from "@/components/switch";
import type { PluginGroup } from "@/spine/data/app-data";
import { PAGE_ICONS } from "@/spine/shell/navigation";
import type { PluginRef } from "./plugins";
import { usePluginSwitch } from "./use-plugin-switch";

export default function MarketPage() {
  const { t } = useTranslation();
  const { groups, toggle } = usePluginSwitch();
  return (
    <Page icon={PAGE_ICONS.market} title={t("shell.nav.market")}>
      {groups.map((group) => (
        <Marketplace key={group.marketplace} {...group} onToggle={toggle} />
      ))}
    </Page>
  );
}

interface MarketplaceProps extends PluginGroup {
  onToggle(plugin: PluginRef, enabled: boolean): void;
}

function Marketplace({ marketplace, items, onToggle }: MarketplaceProps) {
  const { t } = useTranslation();
  const on = items.filter((item) => item.enabled).length;
  return (
    <Section
      title={<span className="wrap-anywhere font-mono">{marketplace}</span>}
      action={<Badge>{t("pluginsPage.enabledCount", { on, total: items.length })}</Badge>}
    >
      <RowCard>
        {items.map(({ name, enabled }) => (
          <PluginRow key={name} name={name} enabled={enabled}>
            <Switch
              checked={enabled}
              onCheckedChange={() => onToggle({ marketplace, name }, !enabled)}
              aria-label={t(enabled ? "store.disableTitle" : "store.enableTitle", { name })}
              title={t(enabled ? "store.disableTitle" : "store.enableTitle", { name })}
              data-testid={`plugin-toggle-${marketplace}-${name}`}
            />
          </PluginRow>
        ))}
      </RowCard>
    </Section>
  );
}

/** The switch is the child. */
function PluginRow({ name, enabled, children }: { name: string; enabled: boolean; children: ReactNode }) {
  const { t } = useTranslation();
  return (
    <div className="flex items-center gap-3 px-4 py-2.5">
      <span
        aria-hidden
        className="flex size-8 shrink-0 items-center justify-center rounded-md bg-brand-muted font-medium font-mono text-brand-ink text-xs"
      >
        {[...name].slice(0, 2).join("")}
      </span>
      <span className="min-w-0 flex-1 truncate font-mono text-sm" title={name}>
        {name}
      </span>
      {enabled ? (
        <Badge variant="success">
          <Check />
          {t("pluginsPage.enabled")}
        </Badge>
      ) : (
        <Badge>{t("pluginsPage.disabled")}</Badge>
      )}
      {children}
    </div>
  );
}
