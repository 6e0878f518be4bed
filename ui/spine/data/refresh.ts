interface RefreshSteps<Loaded> {
  load(): Promise<Loaded>;
  onStart(): void;
  onSuccess(loaded: Loaded): void;
  onFailure(): void;
  onFinish(): void;
}

const THROTTLE_MS = 10_000;
const POLL_MS = 20_000;

/** One refresh at a time and, unless forced, none within ten seconds of the last. */
export function createRefreshController<Loaded>({
  load,
  onStart,
  onSuccess,
  onFailure,
  onFinish,
}: RefreshSteps<Loaded>) {
  let running: Promise<void> | undefined;
  let startedAt = Number.NEGATIVE_INFINITY;

  async function refresh({ force = false } = {}): Promise<void> {
    if (running || (!force && Date.now() - startedAt < THROTTLE_MS)) return running;
    startedAt = Date.now();
    onStart();
    running = load()
      .then(onSuccess, onFailure)
      .finally(() => {
        running = undefined;
        onFinish();
      });
    return running;
  }

  return { refresh };
}

/** Calls `action` at every interval and when the user comes back, never while the window is hidden. */
export function repeatWhileVisible(action: () => void, intervalMs: number): () => void {
  const tick = () => {
    if (!document.hidden) action();
  };
  const timer = setInterval(tick, intervalMs);
  window.addEventListener("focus", tick);
  document.addEventListener("visibilitychange", tick);
  return () => {
    clearInterval(timer);
    window.removeEventListener("focus", tick);
    document.removeEventListener("visibilitychange", tick);
  };
}

/** Refreshes at once and then regularly, while the window is visible. Returns the function that stops it. */
export function startVisiblePolling(refresh: () => unknown): () => void {
  if (!document.hidden) refresh();
  return repeatWhileVisible(refresh, POLL_MS);
}
