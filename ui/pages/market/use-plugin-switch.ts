import { useState } from "react";
import { useTranslation } from "react-i18next";
import { showAlert } from "@/components/alerts";
import { useAppData, useAppDataStore } from "@/spine/data/data-provider";
import { errorText } from "@/spine/error-text";
import { type PluginRef, pluginId, switchPlugin, withStates } from "./plugins";

/** The plug-in groups as shown: a switch shows its new state at once, and takes back only its own row if it fails. */
export function usePluginSwitch() {
  const { t } = useTranslation();
  const { plugins } = useAppData();
  const data = useAppDataStore();
  const [switching, setSwitching] = useState<ReadonlyMap<string, boolean>>(new Map());

  // Only while the same switch is still the latest of its row.
  const forget = (id: string, enabled: boolean) =>
    setSwitching((states) => {
      if (states.get(id) !== enabled) return states;
      const rest = new Map(states);
      rest.delete(id);
      return rest;
    });

  async function toggle(plugin: PluginRef, enabled: boolean) {
    const id = pluginId(plugin);
    setSwitching((states) => new Map(states).set(id, enabled));
    try {
      await switchPlugin(data, plugin, enabled);
    } catch (failure) {
      showAlert(t("store.toggleFailed", { msg: errorText(failure) }));
    } finally {
      forget(id, enabled);
    }
  }

  return { groups: withStates(plugins, switching), toggle };
}
