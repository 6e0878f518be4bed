import { expect, onTestFinished, test, vi } from "vitest";
import { sendWindowEvent } from "../window-events";
import { watchLastCheck } from "./last-check";

function watch() {
  vi.stubGlobal("window", new EventTarget());
  onTestFinished(() => {
    vi.unstubAllGlobals();
  });
  const changed = vi.fn();
  onTestFinished(watchLastCheck(changed));
  return changed;
}

/** What the web view tells a window when another window of the page has changed its storage. */
const stored = (key: string, newValue: string | null) => Object.assign(new Event("storage"), { key, newValue });

test.each([
  ["a time", "1700000000000", 1_700_000_000_000],
  ["no number", "soon", undefined],
  ["zero", "0", undefined],
  ["nothing", null, undefined],
])("a check that another window stored with %s counts as %j", (_case, value, time) => {
  const changed = watch();
  window.dispatchEvent(stored("tarvel.updateLastChecked", value));
  expect(changed.mock.calls).toEqual([[time]]);
});

test("a check here counts with its own time, and other keys change nothing", () => {
  const changed = watch();
  window.dispatchEvent(stored("tarvel_theme", "dark"));
  sendWindowEvent("tarvel:update-checked", 42);
  expect(changed.mock.calls).toEqual([[42]]);
});
