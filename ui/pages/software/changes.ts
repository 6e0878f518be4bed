import { codexState } from "@/spine/codex/status";
import { invokeCommand } from "@/spine/commands";
import { ignore } from "@/spine/error-text";
import { ADMIN_BASE_URL } from "@/spine/settings";
import { sendWindowEvent } from "@/spine/window-events";
import { currentLanguage } from "@/translations/language";
import { type Data, readAgentsMd, readChatgptLogin, readWorkdir } from "./settings";

// Each change reads back what the program has now, and the page shows that rather than what it asked for.

/**
 * Resolves with whether the user's own ChatGPT sign-in is now chosen, and with what the hand-back could not give back,
 * in the page's language; rejects with the program's refusal.
 */
export async function switchLoginMode(data: Data): Promise<{ enabled: boolean; notice: string | null }> {
  const enabled = !data.get().codexSettings.chatgptLogin;
  const notice = await invokeCommand("set_chatgpt_login", { enabled, lang: currentLanguage() });
  await readChatgptLogin(data);
  // The company's configuration has to be written again; its outcome reaches the shell as "config-applied".
  if (!enabled) invokeCommand("apply_codex_config", { adminUrl: ADMIN_BASE_URL }).catch(ignore);
  return { enabled, notice };
}

/** Asks Codex to update itself again, or to leave updates to us. */
export async function toggleAutoUpdate(autoUpdate: boolean): Promise<void> {
  await invokeCommand("set_codex_auto_update", { enabled: !autoUpdate });
  const old = codexState.get().status;
  const status = await invokeCommand("codex_status").catch(() => old && { ...old, auto_update: !autoUpdate });
  if (status) codexState.update({ status });
}

/** Saves the text as typed: blanks remove the company's block. */
export async function saveAgentsMd(data: Data, content: string): Promise<void> {
  await invokeCommand("set_agents_md", { content });
  await readAgentsMd(data);
}

/** Resolves with the program's message, or with nothing for an input of blanks, which is not sent. */
export async function saveWorkdir(data: Data, input: string): Promise<string | undefined> {
  const path = input.trim();
  if (!path) return undefined;
  const message = await invokeCommand("set_codex_workdir", { path });
  await readWorkdir(data);
  return message;
}

/** The shell follows the status that this finds, as it follows the program's own reports. */
export async function redetectCodex(): Promise<void> {
  sendWindowEvent("tarvel:codex-redetected", await invokeCommand("redetect_codex"));
}
