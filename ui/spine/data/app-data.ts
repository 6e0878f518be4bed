import type { ActivityEvent, BridgeStatus, CodexStatus, CodexUpdateCheck, MemoryEntry, PluginEntry } from "../records";
import { GATEWAY_URL } from "../settings";
import { type Model, readCatalog } from "./catalog";

export interface PluginGroup {
  marketplace: string;
  items: { name: string; enabled: boolean }[];
}

/** What the pages show. It lives from sign-in to sign-out. */
export interface AppData {
  account: { name: string; email: string; tier: string };
  workspace: {
    id: string | null;
    name: string;
    kind: string;
    role: string | null;
    poolStatus: string | null;
    poolIsOwner: boolean;
    poolOwnerEmail: string | null;
  };
  gateway: { connected: boolean; baseUrl: string };
  modelsStatus: "ready" | "loading" | "error";
  models: Model[];
  /** `version` is empty until a status has reported one. */
  codex: { installed: boolean; version: string; running: boolean; autoUpdate: boolean };
  /** What the program last said about Codex's settings. Each member is absent until it has been read. */
  codexSettings: {
    chatgptLogin?: boolean;
    personalChatgptAllowed?: boolean;
    agentsMd?: string;
    workdir?: string;
    handoff?: boolean;
    /** Null when the last check failed. */
    mirror?: CodexUpdateCheck | null;
  };
  enhancements: { memory: boolean; mcpServers: number };
  remote: { lan: boolean; cloud: boolean; cdp: boolean; lanUrl: string; pairCode: string };
  memories: MemoryEntry[];
  plugins: PluginGroup[];
  activity: ActivityEvent[];
  /** This month's figures, in dollars. */
  usage: { used: number; quota: number; balance: number };
}

/** Until the program has answered, Codex counts as fine, so that no warning flashes up at every start. */
export function codexOf(status: CodexStatus | undefined): AppData["codex"] {
  if (!status) return { installed: true, version: "", running: true, autoUpdate: false };
  const { installed, version, running, auto_update } = status;
  return { installed, version: version ?? "", running, autoUpdate: auto_update };
}

export function remoteOf(bridge: BridgeStatus | undefined, cloud: boolean): AppData["remote"] {
  return {
    lan: bridge?.running ?? false,
    cloud,
    cdp: bridge?.codex_cdp ?? false,
    lanUrl: bridge?.url ?? "",
    pairCode: bridge?.pair_code ?? "",
  };
}

/** By marketplace, in the order of first appearance. */
export function groupPlugins(plugins: PluginEntry[]): PluginGroup[] {
  return [...new Set(plugins.map((plugin) => plugin.marketplace))].map((marketplace) => ({
    marketplace,
    items: plugins
      .filter((plugin) => plugin.marketplace === marketplace)
      .map(({ name, enabled }) => ({ name, enabled })),
  }));
}

export function initialAppData(): AppData {
  const models = readCatalog();
  return {
    account: { name: "", email: "", tier: "" },
    workspace: {
      id: null,
      name: "",
      kind: "personal",
      role: null,
      poolStatus: null,
      poolIsOwner: false,
      poolOwnerEmail: null,
    },
    gateway: { connected: true, baseUrl: GATEWAY_URL.replace(/^\w+:\/\//, "") },
    modelsStatus: models.length > 0 ? "ready" : "loading",
    models,
    codex: codexOf(undefined),
    codexSettings: {},
    enhancements: { memory: true, mcpServers: 0 },
    remote: remoteOf(undefined, false),
    memories: [],
    plugins: [],
    activity: [],
    usage: { used: 0, quota: 0, balance: 0 },
  };
}
