// Conversions of the small records in which Codex reports how a thread is getting on.
import { isRecord } from "@/spine/json";
import { isOneOf, isText, type JsonObject } from "../json";
import type { PlanStep, ThreadStatus, TokenCounters, TurnOutcome, Usage } from "./messages";

export interface CodexTurn {
  id: string;
  status: string;
  error?: { message?: string } | null;
}

export interface CodexTokenUsage {
  total: JsonObject;
  last: JsonObject;
  modelContextWindow: number | null;
}

export interface CodexPlanStep {
  step: string;
  status: string;
}

export function turnOutcome({ status, error }: CodexTurn): TurnOutcome {
  if (isOneOf(status, ["completed", "interrupted", "failed"])) return { status, error: error?.message || undefined };
  return { status: "failed", error: error?.message || `Unknown terminal turn status: ${status}` };
}

export function planStep({ step, status }: CodexPlanStep): PlanStep {
  if (status === "inProgress") return { step, status: "in_progress" };
  return { step, status: status === "completed" ? "completed" : "pending" };
}

export function usage({ total, last, modelContextWindow }: CodexTokenUsage): Usage {
  return { total: tokenCounters(total), last: tokenCounters(last), contextWindow: modelContextWindow };
}

export function threadStatus(status: unknown): ThreadStatus {
  if (!isRecord(status)) return { state: "error" };
  switch (status.type) {
    case "notLoaded":
      return { state: "not_loaded" };
    case "idle":
      return { state: "idle" };
    case "active":
      return {
        state: "active",
        waitingOn: Array.isArray(status.activeFlags) ? status.activeFlags.flatMap(awaited) : [],
      };
    default:
      return { state: "error" };
  }
}

/** Codex names an error's kind by a word, or by the only member of an object that holds its particulars. */
export function errorCode(info: unknown): string | undefined {
  if (isText(info)) return info;
  return isRecord(info) ? Object.keys(info)[0] : undefined;
}

function awaited(flag: unknown): ("approval" | "user_input")[] {
  if (flag === "waitingOnApproval") return ["approval"];
  return flag === "waitingOnUserInput" ? ["user_input"] : [];
}

function tokenCounters(counters: JsonObject): TokenCounters {
  const count = (name: keyof TokenCounters) => (Number.isFinite(counters[name]) ? Number(counters[name]) : 0);
  return {
    totalTokens: count("totalTokens"),
    inputTokens: count("inputTokens"),
    cachedInputTokens: count("cachedInputTokens"),
    cacheWriteInputTokens: count("cacheWriteInputTokens"),
    outputTokens: count("outputTokens"),
    reasoningOutputTokens: count("reasoningOutputTokens"),
  };
}
