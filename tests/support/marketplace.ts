import { join } from "node:path";
import { runCodex } from "./codex";
import type { TestProfile } from "./profile";

const skill = "---\nname: greet\ndescription: Greets the user.\n---\nSay hello.\n";

/** A marketplace's entry for a plug-in that lies in its own folder. */
export function localEntry(name: string) {
  return { name, source: { source: "local", path: `./plugins/${name}` } };
}

/** Writes a plug-in with one skill into the marketplace at `root`. Codex loads skills only from `skills`. */
export function writePlugin(profile: TestProfile, root: string, name: string, skillsFolder = "skills"): void {
  const folder = join(root, "plugins", name);
  profile.write(join(folder, ".codex-plugin/plugin.json"), JSON.stringify({ name, version: "1.0.0" }));
  profile.write(join(folder, skillsFolder, "greet/SKILL.md"), skill);
}

/** Writes a whole marketplace, and gives its absolute path. */
export function writeMarketplace(profile: TestProfile, root: string, name: string, plugins: string[]): string {
  const manifest = { name, plugins: plugins.map(localEntry) };
  profile.write(join(root, ".agents/plugins/marketplace.json"), JSON.stringify(manifest));
  for (const plugin of plugins) writePlugin(profile, root, plugin);
  return profile.path(root);
}

/** Writes a marketplace and installs each of its plug-ins with the real agent, which leaves them switched on. */
export async function installPlugins(profile: TestProfile, marketplace: string, plugins: string[]): Promise<void> {
  await runCodex(profile, [
    "plugin",
    "marketplace",
    "add",
    writeMarketplace(profile, marketplace, marketplace, plugins),
  ]);
  for (const plugin of plugins) await runCodex(profile, ["plugin", "add", `${plugin}@${marketplace}`]);
}
