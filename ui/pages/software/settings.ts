import { invokeCommand, invokeWithResult } from "@/spine/commands";
import type { AppData } from "@/spine/data/app-data";
import { afterEverySync } from "@/spine/data/gateway";
import { ignore } from "@/spine/error-text";
import { ADMIN_BASE_URL } from "@/spine/settings";
import type { Store } from "@/spine/store";

export type Data = Store<AppData>;
type Settings = AppData["codexSettings"];

/** Keeps what was read in the application data, so that the page shows it at once when it is opened again. */
export function remember(data: Data, change: Settings): void {
  data.update({ codexSettings: { ...data.get().codexSettings, ...change } });
}

// A read that fails leaves what was read before.

export const readChatgptLogin = (data: Data) =>
  invokeCommand("get_chatgpt_login").then((chatgptLogin) => remember(data, { chatgptLogin }), ignore);

export const readPolicy = (data: Data) =>
  invokeWithResult("chatgpt_policy", { adminUrl: ADMIN_BASE_URL }).then(
    (policy) => remember(data, { personalChatgptAllowed: policy?.allowed !== false }),
    ignore,
  );

export const readAgentsMd = (data: Data) =>
  invokeCommand("get_agents_md").then((agentsMd) => remember(data, { agentsMd: agentsMd ?? "" }), ignore);

export const readWorkdir = (data: Data) =>
  invokeCommand("get_codex_workdir").then((workdir) => remember(data, { workdir: workdir ?? "" }), ignore);

export const readHandoff = (data: Data) =>
  invokeCommand("handoff_visible", { adminUrl: ADMIN_BASE_URL }).then((handoff) => remember(data, { handoff }), ignore);

/** Unlike the others, a failed check forgets the last result: the versions it told may no longer hold. */
export const checkMirror = (data: Data) =>
  invokeCommand("codex_mirror_update_check", { adminUrl: ADMIN_BASE_URL }).then(
    (mirror) => remember(data, { mirror }),
    () => remember(data, { mirror: null }),
  );

/** Reads everything that the page shows. Each answer is shown as it comes. */
export function loadSettings(data: Data): void {
  for (const read of [readChatgptLogin, readPolicy, readAgentsMd, readWorkdir, readHandoff, checkMirror])
    void read(data);
}

/** A sync may have ended a hand-off, or found a new policy. Returns the function that stops following. */
export function followSyncs(data: Data): () => void {
  return afterEverySync(() => {
    void readHandoff(data);
    void readPolicy(data);
    void readChatgptLogin(data);
  });
}
