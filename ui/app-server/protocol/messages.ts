// The page's own vocabulary for what the server reports. A "session" is a Codex thread.
import type { PendingRequest, RequestId } from "./requests";

export interface TurnRef {
  sessionId: string;
  turnId: string;
}

export interface ItemRef extends TurnRef {
  itemId: string;
}

export interface FileChange {
  path: string;
  kind: string;
  diff: string;
  movedFrom?: string;
}

export interface Tool {
  id: string;
  kind: "terminal" | "file_change" | "remote_tool";
  name: string;
  status: "in_progress" | "completed" | "declined" | "failed" | "cancelled" | "pending";
  input: unknown;
  output?: string;
  exitCode?: number;
  changes?: FileChange[];
}

export interface PlanStep {
  step: string;
  status: "pending" | "in_progress" | "completed";
}

export interface TokenCounters {
  totalTokens: number;
  inputTokens: number;
  cachedInputTokens: number;
  cacheWriteInputTokens: number;
  outputTokens: number;
  reasoningOutputTokens: number;
}

export interface Usage {
  total: TokenCounters;
  last: TokenCounters;
  contextWindow: number | null;
}

export type ThreadStatus =
  { state: "not_loaded" | "idle" | "error" } | { state: "active"; waitingOn: ("approval" | "user_input")[] };

export interface TurnOutcome {
  status: "completed" | "interrupted" | "failed";
  error?: string;
}

export interface HookRun {
  id: string;
  eventName: string;
  scope: string;
  status: string;
  durationMs: number | null;
  entries: { kind: string; text: string }[];
}

export interface Warning {
  type: "warning";
  sessionId?: string;
  message: string;
  details?: string;
  location?: { path?: string; start?: unknown; end?: unknown };
}

export type AgentEvent =
  | (ItemRef & { type: "message.delta" | "thought.delta" | "tool.output.delta"; delta: string })
  | (ItemRef & { type: "message.committed"; text: string })
  | (ItemRef & { type: "tool.started" | "tool.updated" | "tool.completed"; tool: Tool })
  | (TurnRef & { type: "plan.updated"; explanation: string | null; steps: PlanStep[] })
  | (TurnRef & { type: "turn.started" })
  | (TurnRef & TurnOutcome & { type: "turn.completed" })
  | (TurnRef & { type: "turn.diff"; diff: string })
  | (TurnRef & { type: "usage.updated"; usage: Usage })
  | (TurnRef & { type: "error"; message: string; details?: string; code?: string; willRetry: boolean })
  | { type: "status.changed"; sessionId: string; status: ThreadStatus }
  | { type: "hook.started" | "hook.completed"; sessionId: string; turnId?: string; run: HookRun }
  | Warning;

export type InboundMessage =
  | { type: "event"; event: AgentEvent }
  | { type: "request.pending"; request: PendingRequest }
  | { type: "request.resolved"; sessionId: string; requestId: RequestId };

export interface LifecycleMessage {
  type: "thread.reverted";
  sessionId: string;
}
