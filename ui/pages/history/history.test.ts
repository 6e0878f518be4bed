import { afterEach, expect, test, vi } from "vitest";
import { TranscriptStore } from "@/app-server/session/transcript-store";
import { costText } from "./cost";
import { exportFileName } from "./export";
import { followTranscript } from "./transcript";

afterEach(() => void vi.unstubAllGlobals());

test.each([
  ["gpt-5.4", { input: 1_000_000 }, "$0.25"],
  ["unlisted", { input: 1_000_000 }, "≈$0.50"],
  [undefined, {}, "≈$0"],
  ["gpt-5.4-mini", { input: 1_000_000, cached_input: 200_000, output: 100_000, reasoning_output: 90_000 }, "$0.11"],
  ["gpt-5.1", { input: 100_000, cached_input: 900_000 }, "$0.001"],
  ["gpt-5.1", { input: 12_345 }, "$0.0012"],
  ["gpt-5.1", { input: 100 }, "$0"],
])("a reply of %s with %j costs %s", (model, tokens, text) => {
  expect(costText(tokens, model)).toBe(text);
});

test.each([
  ["a/b: c?", "a-b-c"],
  [" // ", "session"],
  ["", "id"],
  [`a${"🙂".repeat(70)}`, `a${"🙂".repeat(59)}`],
])("the title %j names the exported file", (thread_name, name) => {
  expect(exportFileName({ id: "id", thread_name }, new Date(2026, 0, 5))).toBe(`tarvel-session-${name}-20260105.md`);
});

const stored = [
  { role: "system", text: "hidden" },
  { role: "user", text: "stored" },
];

/** Follows session "s", and notes every list that is shown. The stored transcript has arrived after `settled`. */
function follow(store: TranscriptStore, answer: Promise<unknown>) {
  vi.stubGlobal("window", { __TARVEL_BRIDGE__: { invoke: () => answer } });
  const shown: string[][] = [];
  const stop = followTranscript(store, "s", (rows) => shown.push(rows.map(({ id, text }) => `${id} ${text}`)));
  return { shown, stop, settled: new Promise(setImmediate) };
}

test("the stored transcript is shown until the session goes live", async () => {
  const store = new TranscriptStore();
  const { shown, settled } = follow(store, Promise.resolve(stored));
  await settled;
  store.clear("s");
  store.recordPrompt("s", "live");
  store.clear("s");
  expect(shown).toEqual([["s:persisted:0 stored"], ["s:prompt:0 live"], []]);
});

test("live rows win over the stored ones that arrive later", async () => {
  const store = new TranscriptStore();
  store.recordPrompt("s", "live");
  const { shown, settled } = follow(store, Promise.resolve(stored));
  await settled;
  expect(shown).toEqual([["s:prompt:0 live"]]);
});

test("a failure shows an empty list, and nothing is shown after leaving", async () => {
  const store = new TranscriptStore();
  const failed = follow(store, Promise.reject("unreadable"));
  const left = follow(store, Promise.resolve(stored));
  left.stop();
  await left.settled;
  expect(failed.shown).toEqual([[]]);

  store.recordPrompt("s", "live");
  expect(left.shown).toEqual([]);
});
