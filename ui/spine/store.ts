import { useSyncExternalStore } from "react";

/** A value that lives outside React, so that plain functions can change it and components can follow it. */
export interface Store<Value> {
  get(): Value;
  /** Replaces the named members. */
  update(change: Partial<Value>): void;
  /** Returns the function that stops listening. */
  subscribe(listener: () => void): () => void;
}

export function createStore<Value extends object>(initial: Value): Store<Value> {
  let value = initial;
  const listeners = new Set<() => void>();
  return {
    get: () => value,
    update(change) {
      value = { ...value, ...change };
      for (const listener of listeners) listener();
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}

export function useStore<Value>(store: Store<Value>): Value {
  return useSyncExternalStore(store.subscribe, store.get);
}
