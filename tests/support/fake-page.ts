import { onTestFinished, vi } from "vitest";
import type { Bridge } from "@/spine/bridge";
import { RESULT_EVENTS } from "@/spine/command-table";

type Args = Record<string, unknown>;
type EventHandler = Parameters<Bridge["onEvent"]>[0];

/**
 * A window, a fake clock and a scripted program, for unit tests of the page's timing. A command that is not in
 * `answers` answers null; a long command that is not in it never reports.
 */
export function fakePage(answers: Record<string, (args: Args) => unknown> = {}) {
  const calls: { command: string; args: Args }[] = [];
  const handlers = new Set<EventHandler>();
  const emit = (event: string, payload: unknown) => {
    for (const handler of handlers) handler({ event, payload });
  };

  const bridge: Omit<Bridge, "openChannel"> = {
    async invoke(command, args = {}) {
      calls.push({ command, args: args as Args });
      const answer = (await answers[command]?.(args as Args)) ?? null;
      if (!(command in RESULT_EVENTS && command in answers)) return answer;
      const { event } = RESULT_EVENTS[command as keyof typeof RESULT_EVENTS];
      emit(event, { req_id: (args as Args).reqId, ok: true, data: answer });
      return null;
    },
    onEvent(handler) {
      handlers.add(handler);
      return () => handlers.delete(handler);
    },
  };

  const document = Object.assign(new EventTarget(), { hidden: false });
  vi.stubGlobal("window", Object.assign(new EventTarget(), { __TARVEL_BRIDGE__: bridge }));
  vi.stubGlobal("document", document);
  vi.useFakeTimers();
  onTestFinished(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
  });

  return {
    emit,
    callsOf: (command: string) => calls.filter((call) => call.command === command).map((call) => call.args),
    subscriptions: () => handlers.size,
    /** Lets time pass, and everything that waits for it run. */
    pass: (seconds = 0) => vi.advanceTimersByTimeAsync(seconds * 1000),
    setHidden(hidden: boolean) {
      document.hidden = hidden;
      document.dispatchEvent(new Event("visibilitychange"));
    },
  };
}
