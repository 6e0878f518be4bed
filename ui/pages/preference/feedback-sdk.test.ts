import { expect, onTestFinished, test, vi } from "vitest";
import { FEEDBACK_SDK_INTEGRITY } from "@/spine/settings";
import { isWellFormedIntegrity, loadFeedbackWidget } from "./feedback-sdk";

/** A build whose digest setting is left empty, when a test sets it. */
const build = vi.hoisted(() => ({ integrity: undefined as string | undefined }));
vi.mock("@/spine/settings", async (real: () => Promise<object>) => {
  const settings = { ...(await real()) } as { FEEDBACK_SDK_INTEGRITY: string };
  const published = settings.FEEDBACK_SDK_INTEGRITY;
  return Object.defineProperty(settings, "FEEDBACK_SDK_INTEGRITY", { get: () => build.integrity ?? published });
});

const digest = (kind: string, length: number) => `${kind}-${"A".repeat(length)}`;

test.each([
  [FEEDBACK_SDK_INTEGRITY, true],
  [`${digest("sha256", 43)}= ${digest("sha512", 86)}==`, true],
  ["", false],
  ["  ", false],
  ["sha384-", false],
  [digest("sha384", 63), false],
  [digest("md5", 24), false],
  [`${digest("sha384", 64)}?v=1`, false],
  [`${digest("sha384", 64)} sha384-!`, false],
])("the digest %j is well formed: %s", (integrity, wellFormed) => {
  expect(isWellFormedIntegrity(integrity)).toBe(wellFormed);
});

/** A document with a head, and a window whose widget script runs when the test says so. */
function fakeDocument() {
  type Element = EventTarget & Record<string, unknown>;
  const added: Element[] = [];
  const script = () => added.find((element) => !element.removed);
  vi.stubGlobal("window", {});
  vi.stubGlobal("document", {
    createElement() {
      const element = Object.assign(new EventTarget(), { remove: () => Object.assign(element, { removed: true }) });
      return element;
    },
    head: { append: (element: Element) => added.push(element) },
    getElementById: (id: string) => (script()?.id === id ? script() : null),
  });
  onTestFinished(() => {
    vi.unstubAllGlobals();
  });
  return { added, script };
}

/** Plays the service: it records the calls, and keeps the handlers that the page registers. */
function runWidget() {
  const calls: unknown[][] = [];
  const handlers = new Map<string, (detail?: unknown) => void>();
  const queued = window.Quackback?.q ?? [];
  window.Quackback = (command, ...args) => {
    calls.push([command, ...args]);
    if (command === "on") handlers.set(args[0] as string, args[1] as () => void);
  };
  return { calls, queued, fire: (event: string, detail?: unknown) => handlers.get(event)?.(detail) };
}

test("the widget's script is checked, signs in with the token, and a refused sign-in tears it down", () => {
  const page = fakeDocument();
  const events = { identified: vi.fn(), closed: vi.fn(), failed: vi.fn() };
  loadFeedbackWidget("sso-1", events);
  const script = page.script();
  expect(script).toMatchObject({ id: "tarvel-quackback-sdk", async: true, crossOrigin: "anonymous" });
  expect(script?.integrity).toBe(FEEDBACK_SDK_INTEGRITY);
  expect(script?.src).toMatch(/\/api\/widget\/sdk\.js$/);

  const widget = runWidget();
  expect(widget.queued).toEqual([
    ["init", expect.objectContaining({ launcher: false, identity: { ssoToken: "sso-1" } })],
  ]);
  script?.dispatchEvent(new Event("load"));
  widget.fire("ready");
  expect(widget.calls.at(-1)).toEqual(["identify", { ssoToken: "sso-1" }]);

  widget.fire("identify", { success: false });
  expect(events.failed).toHaveBeenCalledOnce();
  expect(widget.calls.at(-1)).toEqual(["destroy"]);
  expect([page.script(), window.Quackback]).toEqual([undefined, undefined]);

  widget.fire("identify", { success: true });
  widget.fire("close");
  expect(events.identified).not.toHaveBeenCalled();
  expect(events.closed).not.toHaveBeenCalled();
});

test("a script that fails to load leaves no widget behind", () => {
  const page = fakeDocument();
  const events = { identified: vi.fn(), closed: vi.fn(), failed: vi.fn() };
  const tearDown = loadFeedbackWidget("sso-2", events);
  page.script()?.dispatchEvent(new Event("error"));
  expect(events.failed).toHaveBeenCalledOnce();
  expect([page.script(), window.Quackback]).toEqual([undefined, undefined]);
  tearDown();
  expect(events.failed).toHaveBeenCalledOnce();
});

test("without a well-formed digest no script is added, and the widget counts as failed", async () => {
  const page = fakeDocument();
  const events = { identified: vi.fn(), closed: vi.fn(), failed: vi.fn() };
  build.integrity = "";
  onTestFinished(() => (build.integrity = undefined));
  loadFeedbackWidget("sso-3", events);
  await Promise.resolve();
  expect(page.added).toEqual([]);
  expect(window.Quackback).toBeUndefined();
  expect(events.failed).toHaveBeenCalledOnce();
});
