import { useEffect, useEffectEvent } from "react";
import { bridge } from "./bridge";
import type { Events } from "./command-table";
import { ignore } from "./error-text";
import { callHost } from "./host";

type Handler<Name extends keyof Events> = (payload: Events[Name]) => void;

/** Resolves, once the program will deliver the event, with the function that ends the subscription. */
export async function listenEvent<Name extends keyof Events>(name: Name, handler: Handler<Name>): Promise<() => void> {
  const stopHandling = bridge().onEvent(({ event, payload }) => {
    if (event === name) handler(payload as Events[Name]);
  });
  try {
    const id = await callHost("event|listen", { event: name });
    return () => {
      stopHandling();
      callHost("event|unlisten", { id }).catch(ignore);
    };
  } catch (failure) {
    stopHandling();
    throw failure;
  }
}

/**
 * A subscription that can be ended at any moment, also before it stands. `onSubscribed` runs once it stands, which
 * makes it the place to invoke the command that causes the event.
 */
export function subscribe<Name extends keyof Events>(
  name: Name,
  handler: Handler<Name>,
  onSubscribed?: () => void,
): () => void {
  let ended = false;
  let unlisten: (() => void) | undefined;
  void listenEvent(name, (payload) => {
    if (!ended) handler(payload);
  }).then((stop) => {
    if (ended) return stop();
    unlisten = stop;
    onSubscribed?.();
  });
  return () => {
    if (!ended) unlisten?.();
    ended = true;
  };
}

/** `subscribe` for as long as the component is mounted. */
export function useProgramEvent<Name extends keyof Events>(
  name: Name,
  handler: Handler<Name>,
  onSubscribed?: () => void,
): void {
  const handle = useEffectEvent(handler);
  const subscribed = useEffectEvent(() => onSubscribed?.());
  useEffect(() => subscribe(name, handle, subscribed), [name]);
}
