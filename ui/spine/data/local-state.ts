import { codexState, refreshCodexStatus } from "../codex/status";
import { invokeCommand } from "../commands";
import { ignore } from "../error-text";
import type { McpServer } from "../records";
import type { Store } from "../store";
import { type AppData, codexOf, groupPlugins, remoteOf } from "./app-data";
import { afterEverySync } from "./gateway";

/** Reads what is on this machine. Each answer is shown as it comes, and one that fails leaves its part empty. */
export function loadLocalState(store: Store<AppData>): void {
  invokeCommand("codex_memories").then((memories) => store.update({ memories }), ignore);
  void Promise.all([
    invokeCommand("bridge_status").catch(ignore),
    invokeCommand("relay_status").catch(() => false),
  ]).then(([bridge, cloud]) => store.update({ remote: remoteOf(bridge, cloud) }));
  invokeCommand("codex_plugins").then((plugins) => store.update({ plugins: groupPlugins(plugins) }), ignore);
}

/** For the overview, which counts them. */
export function showMcpServers(store: Store<AppData>, servers: McpServer[]): void {
  store.update({ enhancements: { ...store.get().enhancements, mcpServers: servers.length } });
}

/** Counts the MCP servers at once, and again after every write of the company's configuration, which adds ours. */
export function followMcpServers(store: Store<AppData>): () => void {
  const count = () => invokeCommand("list_mcp_servers").then((servers) => showMcpServers(store, servers), ignore);
  count();
  return afterEverySync(count);
}

/** Returns the function that stops following. */
export function followCodexStatus(store: Store<AppData>): () => void {
  const copy = () => {
    const codex = codexOf(codexState.get().status);
    // The program repeats the status every few seconds, which is no reason to draw every page again.
    if (JSON.stringify(codex) !== JSON.stringify(store.get().codex)) store.update({ codex });
  };
  copy();
  refreshCodexStatus();
  return codexState.subscribe(copy);
}
