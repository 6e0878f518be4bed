import { invokeCommand } from "@/spine/commands";
import { type AppData, groupPlugins, type PluginGroup } from "@/spine/data/app-data";
import { ignore } from "@/spine/error-text";
import type { Store } from "@/spine/store";

export interface PluginRef {
  marketplace: string;
  name: string;
}

/** How the desktop program names a plug-in. */
export function pluginId({ marketplace, name }: PluginRef): string {
  return `${name}@${marketplace}`;
}

/** The groups with the states in `states`, by plug-in id, laid over their own. */
export function withStates(groups: PluginGroup[], states: ReadonlyMap<string, boolean>): PluginGroup[] {
  if (states.size === 0) return groups;
  return groups.map(({ marketplace, items }) => ({
    marketplace,
    items: items.map(({ name, enabled }) => ({
      name,
      enabled: states.get(pluginId({ marketplace, name })) ?? enabled,
    })),
  }));
}

/**
 * Switches a plug-in, and puts its new state into the application data, so that the page shows it when it is opened
 * again. Then the list is read back. Rejects, and changes nothing, when the switch fails.
 */
export async function switchPlugin(
  data: Pick<Store<AppData>, "get" | "update">,
  plugin: PluginRef,
  enabled: boolean,
): Promise<void> {
  await invokeCommand("set_plugin_enabled", { plugin: pluginId(plugin), enabled });
  data.update({ plugins: withStates(data.get().plugins, new Map([[pluginId(plugin), enabled]])) });
  const listed = await invokeCommand("codex_plugins").catch(ignore);
  // The program lists nothing when the agent cannot tell, and the plug-in just switched is certainly there.
  if (listed && listed.length > 0) data.update({ plugins: groupPlugins(listed) });
}
