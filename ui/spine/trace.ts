import { createStore } from "./store";

const KEPT_LINES = 8;

/** What the trace panel of the sign-in screen shows. */
export const traceLog = createStore({ lines: [] as string[] });

export function trace(text: string): void {
  const timeOfDay = new Date().toISOString().slice(11, 19);
  traceLog.update({ lines: [...traceLog.get().lines, `${timeOfDay} ${text}`].slice(-KEPT_LINES) });
}
