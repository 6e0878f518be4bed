import { expect, test, vi } from "vitest";
import type { InboundMessage } from "../protocol/messages";
import { threadRows } from "./transcript-rows";
import { TranscriptStore } from "./transcript-store";

const turn = { sessionId: "s", turnId: "t" };
const delta = (itemId: string, delta: string): InboundMessage => ({
  type: "event",
  event: { type: "message.delta", ...turn, itemId, delta },
});
const committed = (itemId: string, text: string): InboundMessage => ({
  type: "event",
  event: { type: "message.committed", ...turn, itemId, text },
});
const texts = (store: TranscriptStore) => store.get("s").map(({ id, text }) => `${id} ${text}`);

test("streams each item into one row, in the order of arrival", () => {
  const store = new TranscriptStore();
  store.recordPrompt("s", ["one", "", { type: "text", value: "two" }, { size: 3 }]);
  for (const message of [delta("a", "He"), delta("b", "Wor"), delta("a", "llo")]) store.observe(message);
  const before = store.get("s");
  expect(texts(store)).toEqual(['s:prompt:0 one\ntwo\n{"size":3}', "s:a Hello", "s:b Wor"]);

  for (const message of [committed("b", "World"), committed("c", "!")]) store.observe(message);
  expect(texts(store).slice(1)).toEqual(["s:a Hello", "s:b World", "s:c !"]);
  expect(before[2]?.text).toBe("Wor");
});

test("a stream that goes on after a load starts afresh in the loaded row's place", () => {
  const store = new TranscriptStore();
  store.observe(delta("a", "before "));
  const items = [
    { type: "userMessage" as const, id: "image", content: [{ type: "image" }] },
    { type: "agentMessage" as const, id: "a", text: "loaded" },
    { type: "userMessage" as const, id: "u", content: ["x", "y"].map((text) => ({ type: "text", text })) },
  ];
  store.replace("s", threadRows({ id: "s", turns: [{ id: "empty" }, { id: "t", items }] }));
  expect(texts(store)).toEqual(["s:a loaded", "s:u x\ny"]);

  store.observe(delta("a", "after"));
  expect(texts(store)).toEqual(["s:a after", "s:u x\ny"]);
});

test("tells a session's subscribers, and no others, until they leave", () => {
  const store = new TranscriptStore();
  const [mine, other] = [vi.fn(), vi.fn()];
  const unsubscribe = store.subscribe("s", mine);
  store.subscribe("other", other);
  store.recordPrompt("s", "hi");
  expect([mine.mock.calls.length, other.mock.calls.length]).toEqual([1, 0]);

  unsubscribe();
  store.clear();
  expect([mine.mock.calls.length, other.mock.calls.length]).toEqual([1, 1]);
  expect(store.get("s")).toEqual([]);
});
