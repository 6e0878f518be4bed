import { bridge } from "./bridge";
import { type Commands, type LongCommands, RESULT_EVENTS } from "./command-table";
import { errorText } from "./error-text";
import { subscribe } from "./events";

/** Calls a command of the desktop program. It rejects with whatever the program sent: show that with `errorText`. */
export async function invokeCommand<Name extends keyof Commands>(
  name: Name,
  ...[args]: Parameters<Commands[Name]>
): Promise<ReturnType<Commands[Name]>> {
  return (await bridge().invoke(name, args ?? {})) as ReturnType<Commands[Name]>;
}

let requestCount = 0;

/** Calls a long command and waits for the result event that carries this call's request id, or for its time limit. */
export function invokeWithResult<Name extends keyof LongCommands>(
  name: Name,
  ...[args]: Parameters<LongCommands[Name]>
): Promise<ReturnType<LongCommands[Name]>> {
  const { event, seconds } = RESULT_EVENTS[name as keyof LongCommands];
  const reqId = `${name}-${Date.now()}-${requestCount++}`;

  return new Promise((resolve, reject) => {
    const end = () => {
      clearTimeout(timer);
      unsubscribe();
    };
    const fail = (failure: unknown) => {
      end();
      reject(failure instanceof Error ? failure : new Error(errorText(failure)));
    };
    const timer = setTimeout(() => fail(`${name} timeout`), seconds * 1000);
    const unsubscribe = subscribe(
      event,
      (result) => {
        if (result.req_id !== reqId) return;
        if (!result.ok) return fail(result.error || `${name} failed`);
        end();
        resolve((result.data ?? null) as ReturnType<LongCommands[Name]>);
      },
      () =>
        bridge()
          .invoke(name, { ...args, reqId })
          .catch(fail),
    );
  });
}
