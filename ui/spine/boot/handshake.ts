import { type ReactNode, useEffect } from "react";
import { onNextFrame } from "./next-frame";

type ReadyKind = "login" | "workspace";

declare global {
  interface Window {
    /** The boot watchdog, which reloads a page that does not report itself ready. */
    __TARVEL_BOOT__?: { ready(kind: ReadyKind): void; report(stage: string, detail?: string): void };
  }
}

/** What a person can use on each kind of screen. */
const TARGETS: Record<ReadyKind, string> = {
  login: 'input, button, [role="button"], [role="alert"]',
  workspace: 'main, nav, button, input, [role="button"]',
};
const FRAMES_TO_WAIT = 4;

function isVisible(element: Element | null | undefined): boolean {
  if (!element) return false;
  const { width, height } = element.getBoundingClientRect();
  const { display, visibility, opacity } = getComputedStyle(element);
  return width >= 1 && height >= 1 && display !== "none" && visibility !== "hidden" && opacity !== "0";
}

/** Tells the watchdog once the screen can really be seen and used. Returns the function that cancels the wait. */
function watchUiReady(kind: ReadyKind): () => void {
  let frames = 0;
  const check = () => {
    const screen = document.querySelector(`[data-tarvel-ui-ready="${kind}"]`);
    if (isVisible(screen) && isVisible(screen?.querySelector(TARGETS[kind]))) window.__TARVEL_BOOT__?.ready(kind);
    else if (++frames < FRAMES_TO_WAIT) cancel = onNextFrame(check);
    else window.__TARVEL_BOOT__?.report("ui-sentinel-hidden", kind);
  };
  let cancel = onNextFrame(check);
  return () => cancel();
}

export function useUiReady(kind: ReadyKind | undefined): void {
  useEffect(() => kind && watchUiReady(kind), [kind]);
}

export function BootReporter({ children }: { children: ReactNode }) {
  useEffect(() => {
    window.__TARVEL_BOOT__?.report("react-committed");
  }, []);
  return children;
}
