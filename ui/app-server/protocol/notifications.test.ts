import { expect, test } from "vitest";
import { normalizeNotification } from "./notifications";

const normalize = (method: string, params: object) =>
  normalizeNotification({ method, params: { threadId: "s", turnId: "t", ...params } });

const session = { sessionId: "s" };
const turn = { ...session, turnId: "t" };
const item = { ...turn, itemId: "i" };
const run = { id: "h", eventName: "stop", scope: "turn", status: "running", durationMs: null, entries: [] };
const noTokens = {
  totalTokens: 0,
  inputTokens: 0,
  cachedInputTokens: 0,
  cacheWriteInputTokens: 0,
  outputTokens: 0,
  reasoningOutputTokens: 0,
};

test.each<[string, object, object]>([
  ["item/reasoning/summaryTextDelta", { itemId: "i", delta: "hm" }, { type: "thought.delta", ...item, delta: "hm" }],
  [
    "item/completed",
    { item: { type: "agentMessage", id: "i", text: "hi" } },
    { type: "message.committed", ...item, text: "hi" },
  ],
  [
    "turn/plan/updated",
    { explanation: null, plan: ["inProgress", "odd"].map((status) => ({ step: "a", status })) },
    {
      type: "plan.updated",
      ...turn,
      explanation: null,
      steps: ["in_progress", "pending"].map((status) => ({ step: "a", status })),
    },
  ],
  [
    "turn/completed",
    { turn: { id: "t", status: "interrupted", error: null } },
    { type: "turn.completed", ...turn, status: "interrupted" },
  ],
  [
    "turn/completed",
    { turn: { id: "t", status: "cancelled" } },
    { type: "turn.completed", ...turn, status: "failed", error: "Unknown terminal turn status: cancelled" },
  ],
  [
    "turn/completed",
    { turn: { id: "t", status: "cancelled", error: { message: "quota" } } },
    { type: "turn.completed", ...turn, status: "failed", error: "quota" },
  ],
  [
    "thread/tokenUsage/updated",
    { tokenUsage: { total: { inputTokens: 5 }, last: { inputTokens: "5" }, modelContextWindow: 9 } },
    {
      type: "usage.updated",
      ...turn,
      usage: { total: { ...noTokens, inputTokens: 5 }, last: noTokens, contextWindow: 9 },
    },
  ],
  [
    "thread/status/changed",
    { status: { type: "active", activeFlags: ["odd", "waitingOnApproval"] } },
    { type: "status.changed", ...session, status: { state: "active", waitingOn: ["approval"] } },
  ],
  ["thread/status/changed", { status: null }, { type: "status.changed", ...session, status: { state: "error" } }],
  ["hook/started", { turnId: null, run: { ...run, extra: 1 } }, { type: "hook.started", ...session, run }],
  ["warning", { threadId: "", message: "m" }, { type: "warning", message: "m" }],
  [
    "configWarning",
    { summary: "m", details: null, range: { start: 1, end: 2 } },
    { type: "warning", message: "m", location: { start: 1, end: 2 } },
  ],
  [
    "error",
    { error: { message: "m", additionalDetails: null, codexErrorInfo: { httpFailed: {} } }, willRetry: true },
    { type: "error", ...turn, message: "m", code: "httpFailed", willRetry: true },
  ],
])("%s becomes an event (%#)", (method, params, event) => {
  expect(normalize(method, params)).toStrictEqual({ type: "event", event });
});

test.each<[object, object]>([
  [
    { type: "commandExecution", status: "odd", command: "ls", cwd: "/", aggregatedOutput: null, exitCode: 0 },
    { kind: "terminal", name: "shell", status: "failed", input: { command: "ls", cwd: "/" }, exitCode: 0 },
  ],
  [
    {
      type: "fileChange",
      status: "declined",
      changes: [{ path: "a", kind: { type: "update", move_path: "b" }, diff: "" }],
    },
    {
      kind: "file_change",
      name: "file_change",
      status: "declined",
      input: null,
      changes: [{ path: "a", kind: "update", diff: "", movedFrom: "b" }],
    },
  ],
  [
    { type: "mcpToolCall", status: "completed", server: "docs", tool: "find", arguments: { q: 1 }, result: [2] },
    { kind: "remote_tool", name: "docs/find", status: "completed", input: { q: 1 }, output: "[2]" },
  ],
  [
    { type: "dynamicToolCall", status: "inProgress", namespace: "", tool: "find", arguments: [], contentItems: null },
    { kind: "remote_tool", name: "find", status: "in_progress", input: [] },
  ],
])("a finished item becomes a tool record (%#)", (codexItem, tool) => {
  expect(normalize("item/completed", { item: { id: "i", ...codexItem } })).toStrictEqual({
    type: "event",
    event: { type: "tool.completed", ...item, tool: { id: "i", ...tool } },
  });
});

test("an item that is no tool call starts without an event", () => {
  expect(normalize("item/started", { item: { type: "agentMessage", id: "i" } })).toBeUndefined();
});

test.each([
  [{ turnId: undefined, run }, "Invalid hook notification context"],
  [{ run: { ...run, eventName: "odd" } }, "Invalid hook run summary"],
  [{ run: { ...run, entries: [{ kind: "odd", text: "" }] } }, "Invalid hook run summary"],
  [{ run: { ...run, durationMs: -1 } }, "hook durationMs must be a non-negative safe integer or null"],
  [{ run: { ...run, durationMs: undefined } }, "hook durationMs must be a non-negative safe integer or null"],
])("a hook notification out of shape is refused (%#)", (params, message) => {
  expect(() => normalize("hook/completed", params)).toThrow(message);
});
