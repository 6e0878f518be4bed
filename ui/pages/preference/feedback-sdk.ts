import { FEEDBACK_BASE_URL, FEEDBACK_SDK_INTEGRITY } from "@/spine/settings";

const SCRIPT_ID = "tarvel-quackback-sdk";
/** The length of each kind of digest in base64. */
const DIGEST_LENGTHS: Record<string, number> = { sha256: 44, sha384: 64, sha512: 88 };

/** The widget's one global function. Until its script has run, it only queues the calls in `q`. */
type Quackback = ((command: string, ...args: unknown[]) => void) & { q?: unknown[][] };

declare global {
  interface Window {
    Quackback?: Quackback;
  }
}

export interface WidgetEvents {
  identified(): void;
  closed(): void;
  /** The script did not load, or the service refused the sign-in. The widget is torn down by then. */
  failed(): void;
}

/**
 * Whether the browser will check a script against `integrity`. It runs a script unchecked when it can read none of
 * the digests, so every one must be well formed.
 */
export function isWellFormedIntegrity(integrity: string): boolean {
  const digests = integrity.split(/\s+/).filter(Boolean);
  return (
    digests.length > 0 &&
    digests.every((digest) => {
      const [, kind = "", value = ""] = /^(sha\d+)-([A-Za-z0-9+/]+={0,2})$/.exec(digest) ?? [];
      return value.length === DIGEST_LENGTHS[kind];
    })
  );
}

function addScript(onLoad: () => void, onError: () => void): void {
  const script = document.createElement("script");
  script.id = SCRIPT_ID;
  script.async = true;
  script.src = `${FEEDBACK_BASE_URL}/api/widget/sdk.js`;
  script.integrity = FEEDBACK_SDK_INTEGRITY;
  // Without it the browser cannot read a script of another origin, so it cannot check the digest either.
  script.crossOrigin = "anonymous";
  script.addEventListener("load", onLoad);
  script.addEventListener("error", onError);
  document.head.append(script);
}

/** Loads the widget signed in with `token`. Returns the tear-down, after which no event is reported. */
export function loadFeedbackWidget(token: string, events: WidgetEvents): () => void {
  let live = true;
  const tearDown = () => {
    if (!live) return;
    live = false;
    window.Quackback?.("destroy");
    delete window.Quackback;
    document.getElementById(SCRIPT_ID)?.remove();
  };
  const fail = () => {
    if (!live) return;
    tearDown();
    events.failed();
  };

  if (!isWellFormedIntegrity(FEEDBACK_SDK_INTEGRITY)) {
    queueMicrotask(fail);
    return tearDown;
  }

  const queue: Quackback = (...call) => queue.q?.push(call);
  queue.q = [["init", { instanceUrl: FEEDBACK_BASE_URL, launcher: false, identity: { ssoToken: token } }]];
  window.Quackback = queue;

  const signIn = () => {
    const quackback = window.Quackback;
    if (!live || !quackback) return;
    quackback("on", "identify", (result?: { success?: boolean }) => {
      if (!live) return;
      if (result?.success) events.identified();
      else fail();
    });
    quackback("on", "close", () => live && events.closed());
    quackback("on", "ready", () => live && window.Quackback?.("identify", { ssoToken: token }));
  };
  addScript(signIn, fail);
  return tearDown;
}

export function openFeedbackWidget(): void {
  window.Quackback?.("open");
}
