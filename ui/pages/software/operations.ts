import { t } from "i18next";
import { invokeCommand } from "@/spine/commands";
import { errorText } from "@/spine/error-text";
import { createStore } from "@/spine/store";
import { currentLanguage, type LiveText } from "@/translations/language";
import { type Data, readHandoff } from "./settings";

export type Operation = "recommended" | "cleanup";

export interface Operations {
  /** What waits for the user's decision: to go ahead, or to quit Codex first. */
  panel?: { operation: Operation; stage: "confirm" | "close" };
  /** Codex still ran when the user said it had quit. */
  stillRunning: boolean;
  /** From the first look at Codex to the operation's answer. */
  busy: boolean;
  message?: LiveText;
}

/** The clean-up words what it could not give back in the page's language. */
const COMMANDS = {
  recommended: () => invokeCommand("apply_codex_recommended_defaults"),
  cleanup: () => invokeCommand("cleanup_codex_managed", { lang: currentLanguage() }),
} as const;
const FAILURES = { recommended: "recommended.failed", cleanup: "codex.cleanupFailed" } as const;

/** A Codex that runs keeps its old settings in memory and writes them back, so both operations wait for it to quit. */
const codexRuns = () => invokeCommand("codex_running").catch(() => false);

/** The two operations that change Codex's files wholesale, and the panel that each may need first. */
export function createOperations(data: Data) {
  const state = createStore<Operations>({ stillRunning: false, busy: false });

  function failureText(operation: Operation, failure: unknown): LiveText {
    const msg = errorText(failure);
    return () => (msg === "CODEX_RUNNING" ? t("codex.closeRequired") : t(FAILURES[operation], { msg }));
  }

  async function run(operation: Operation): Promise<void> {
    state.update({ panel: undefined, stillRunning: false });
    try {
      const text = await COMMANDS[operation]();
      state.update({ message: () => text });
      // The clean-up hands Codex back to the user, which the page warns about.
      if (operation === "cleanup") await readHandoff(data);
    } catch (failure) {
      state.update({ message: failureText(operation, failure) });
    }
  }

  /** One step at a time: the buttons are disabled meanwhile, and a second press does nothing. */
  const step = (action: () => Promise<void> | void) => async (): Promise<void> => {
    if (state.get().busy) return;
    state.update({ busy: true });
    try {
      await action();
    } finally {
      state.update({ busy: false });
    }
  };

  return {
    state,
    applyRecommended: step(async () => {
      state.update({ message: undefined, stillRunning: false });
      if (await codexRuns()) return state.update({ panel: { operation: "recommended", stage: "close" } });
      await run("recommended");
    }),
    cleanUp: step(() =>
      state.update({ message: undefined, stillRunning: false, panel: { operation: "cleanup", stage: "confirm" } }),
    ),
    confirm: step(async () => {
      const { panel } = state.get();
      if (!panel) return;
      if (!(await codexRuns())) return run(panel.operation);
      if (panel.stage === "confirm") state.update({ panel: { ...panel, stage: "close" }, stillRunning: false });
      else state.update({ stillRunning: true });
    }),
    cancel: step(() => state.update({ panel: undefined, stillRunning: false })),
  };
}
