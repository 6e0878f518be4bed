import { parse } from "smol-toml";
import type { Company } from "../../dev/company/company";
import type { Workspace } from "../../dev/company/state";
import type { ApplySummary, ByokChannel, ResyncResult } from "../../ui/spine/records";
import { CommandError, type Headless } from "./headless";
import type { TestProfile } from "./profile";

export const configFile = ".codex/config.toml";
export const catalogFile = ".codex/tarvel-model-catalog.json";
export const authFile = ".codex/auth.json";
export const handoffMarker = ".tarvel/handoff";
/** The user's part of `config.toml`, which a sync keeps for the hand-back and the clean-up. */
export const keptConfig = ".tarvel/config-original.json";
export const deepSeek = "https://api.deepseek.com";

/** A direct DeepSeek channel of the user's own, with `changes`. */
export function byokChannel(changes: Partial<ByokChannel> = {}): ByokChannel {
  return {
    id: "mine",
    name: "Mine",
    provider: "deepseek",
    base_url: deepSeek,
    api_key: "my-key",
    models: ["deepseek-chat"],
    path: "direct",
    priority: 0,
    fallback_enabled: false,
    enabled: true,
    ...changes,
  };
}

/** Runs the full sync to its end. Rejects with the error of its event. */
export async function applyConfig(app: Headless, company: Company): Promise<ApplySummary> {
  type Applied = { ok: boolean; result: ApplySummary; error: string };
  const event = await app.invokeForEvent<Applied>("apply_codex_config", { adminUrl: company.url }, "config-applied");
  if (!event.ok) throw new CommandError(event.error);
  return event.result;
}

export function resyncConfig(app: Headless, company: Company): Promise<ResyncResult> {
  return app.invokeWithResult("resync_config", { adminUrl: company.url });
}

/** What the page does when the user picks another workspace. */
export async function switchWorkspace(app: Headless, company: Company, { id }: Workspace): Promise<ResyncResult> {
  await app.invoke("keychain_set", { key: "active_workspace", value: id });
  return app.invoke("resync_config_ws", { adminUrl: company.url, workspace: id });
}

/** Makes syncs quick: without a curated catalog to check, they do not start the agent. */
export function withholdCatalog(company: Company): void {
  company.faults.fail("GET /api/v1/me/marketplace", 404);
}

/** The profile's `config.toml`, as read by a parser that shares nothing with the program. */
// biome-ignore lint/suspicious/noExplicitAny: each test looks at another part of the document
export function codexSettings(profile: TestProfile): Record<string, any> {
  return parse(profile.read(configFile));
}

/** `codexSettings`, line ends aside: a multi-line string keeps those of the file, and the file may have either. */
// biome-ignore lint/suspicious/noExplicitAny: as above
export function codexSettingsAsLines(profile: TestProfile): Record<string, any> {
  return parse(profile.read(configFile).replaceAll("\r\n", "\n"));
}

/** The three files that a sync writes, with null for a missing one. */
export function syncedFiles(profile: TestProfile): (string | null)[] {
  return [configFile, catalogFile, authFile].map((file) => (profile.exists(file) ? profile.read(file) : null));
}

/** The lines of the activity log that have the given type, oldest first. */
export function loggedActivity(profile: TestProfile, type: string): Record<string, unknown>[] {
  const log = ".codex/tarvel-activity.jsonl";
  const lines = profile.exists(log) ? profile.read(log).trimEnd().split("\n") : [];
  return lines.map((line) => JSON.parse(line)).filter((event) => event.type === type);
}
