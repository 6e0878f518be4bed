import { invokeCommand, invokeWithResult } from "../commands";
import { errorText, ignore } from "../error-text";
import { subscribe } from "../events";
import type { CodexStatus, CodexUpdate } from "../records";
import { createStore } from "../store";
import { trace } from "../trace";
import { onWindowEvent } from "../window-events";

const UPDATE_CHECK_MS = 60_000;

/** What the program last said about Codex. Each member is absent until it has. */
export const codexState = createStore<{ status?: CodexStatus; update?: CodexUpdate }>({});

function accept(status: CodexStatus): void {
  codexState.update({ status });
}

export function refreshCodexStatus(): void {
  invokeCommand("codex_status").then(accept, (failure) =>
    trace(`codex onboarding status failed: ${errorText(failure)}`),
  );
}

export function watchCodexStatus(): void {
  subscribe("codex-status", accept);
  onWindowEvent("tarvel:codex-redetected", accept);
}

export function watchCodexUpdates(): void {
  const check = () => invokeWithResult("codex_check_update").then((update) => codexState.update({ update }), ignore);
  void check();
  setInterval(check, UPDATE_CHECK_MS);
}

export async function updateCodex(): Promise<void> {
  trace(`update: ${await invokeCommand("codex_update")}`);
  codexState.update({ update: await invokeWithResult("codex_check_update").catch(ignore) });
}
