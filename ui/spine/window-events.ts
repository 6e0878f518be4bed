import { useEffect, useEffectEvent } from "react";
import type { CodexStatus } from "./records";

/** What parts of the page tell one another, each with its detail if it has one. */
interface WindowEvents {
  "tarvel:refresh-account": [];
  "tarvel:workspace-resolved": [];
  "tarvel:token-changed": [];
  "tarvel:codex-redetected": [status: CodexStatus];
  "tarvel:update-checked": [time: number];
}

type Handler<Name extends keyof WindowEvents> = (detail: WindowEvents[Name][0]) => void;

export function sendWindowEvent<Name extends keyof WindowEvents>(name: Name, ...[detail]: WindowEvents[Name]): void {
  window.dispatchEvent(new CustomEvent(name, { detail }));
}

/** Returns the function that stops listening. */
export function onWindowEvent<Name extends keyof WindowEvents>(name: Name, handler: Handler<Name>): () => void {
  const listener = (event: Event) => handler((event as CustomEvent).detail);
  window.addEventListener(name, listener);
  return () => window.removeEventListener(name, listener);
}

export function useWindowEvent<Name extends keyof WindowEvents>(name: Name, handler: Handler<Name>): void {
  const handle = useEffectEvent(handler);
  useEffect(() => onWindowEvent(name, handle), [name]);
}
