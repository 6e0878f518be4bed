import { createRequire } from "node:module";
import { dirname, join } from "node:path";

/**
 * The two versions of the real Codex command-line agent that the tests know: the one that Tarvel ships, and the
 * newest that employees may have installed themselves (an alias in package.json).
 */
const agentPackages = { pinned: "@openai/codex", newest: "@openai/codex-newest" };

export type AgentVersion = keyof typeof agentPackages;

function chosenVersion(name = "pinned"): AgentVersion {
  if (Object.hasOwn(agentPackages, name)) return name as AgentVersion;
  throw new Error(`TARVEL_AGENT is "${name}", not one of: ${Object.keys(agentPackages).join(", ")}`);
}

/** The version that `TARVEL_AGENT` names; the pinned one without it. */
export const agentVersion = chosenVersion(process.env.TARVEL_AGENT);

/** The folder of a version's Linux programs, from the platform package that its own package brought along. */
export function agentFolder(version: AgentVersion): string {
  const fromPackage = createRequire(createRequire(import.meta.url).resolve(`${agentPackages[version]}/package.json`));
  const platformPackage = dirname(fromPackage.resolve("@openai/codex-linux-x64/package.json"));
  return join(platformPackage, "vendor/x86_64-unknown-linux-musl/bin");
}

/** The real Codex command-line agent, of the chosen version. */
export const agentPath = join(agentFolder(agentVersion), "codex");

/** The agent calls its maker's servers on its own. A proxy that does not exist keeps it on loopback. */
export const offlineEnv = { HTTPS_PROXY: "http://127.0.0.1:9", NO_PROXY: "127.0.0.1" };
