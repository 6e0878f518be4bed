import { isRecord } from "@/spine/json";
import { isOneOf, isText, type JsonObject } from "../json";
import type { AgentEvent, HookRun } from "./messages";

const EVENT_NAMES = [
  "preToolUse",
  "permissionRequest",
  "postToolUse",
  "preCompact",
  "postCompact",
  "sessionStart",
  "sessionEnd",
  "userPromptSubmit",
  "subagentStart",
  "subagentStop",
  "stop",
  "interrupt",
];
const SCOPES = ["thread", "turn"];
const STATUSES = ["running", "completed", "failed", "blocked", "stopped"];
const ENTRY_KINDS = ["warning", "stop", "feedback", "context", "error"];

/** The event for a hook notification. Throws when any member is out of shape. */
export function hookEvent(type: "hook.started" | "hook.completed", { threadId, turnId, run }: JsonObject): AgentEvent {
  if (!isText(threadId) || threadId === "" || (turnId !== null && !isText(turnId))) {
    throw new Error("Invalid hook notification context");
  }
  if (!isRunSummary(run)) throw new Error("Invalid hook run summary");

  const { id, eventName, scope, status, durationMs } = run;
  if (durationMs !== null && !(Number.isSafeInteger(durationMs) && durationMs >= 0)) {
    throw new Error("hook durationMs must be a non-negative safe integer or null");
  }
  const entries = run.entries.map(({ kind, text }) => ({ kind, text }));
  return {
    type,
    sessionId: threadId,
    turnId: turnId ?? undefined,
    run: { id, eventName, scope, status, durationMs, entries },
  };
}

function isRunSummary(run: unknown): run is HookRun {
  return (
    isRecord(run) &&
    isText(run.id) &&
    run.id !== "" &&
    isOneOf(run.eventName, EVENT_NAMES) &&
    isOneOf(run.scope, SCOPES) &&
    isOneOf(run.status, STATUSES) &&
    Array.isArray(run.entries) &&
    run.entries.every((entry) => isRecord(entry) && isText(entry.text) && isOneOf(entry.kind, ENTRY_KINDS))
  );
}
