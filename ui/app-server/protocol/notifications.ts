import { isRecord } from "@/spine/json";
import { isText, withoutAbsent } from "../json";
import { hookEvent } from "./hooks";
import type { AgentEvent, InboundMessage, TurnRef, Warning } from "./messages";
import {
  type CodexPlanStep,
  type CodexTokenUsage,
  type CodexTurn,
  errorCode,
  planStep,
  threadStatus,
  turnOutcome,
  usage,
} from "./progress";
import type { RequestId } from "./requests";
import { type CodexFileChange, type CodexItem, finalStatus, toolOf } from "./tools";

/** Every member that some notification carries. Reading into one that is missing throws, which is the validation. */
type Params = {
  threadId: string;
  turnId: string;
  itemId: string;
  requestId: RequestId;
  delta: string;
  diff: string;
  item: CodexItem;
  changes: CodexFileChange[];
  turn: CodexTurn;
  plan: CodexPlanStep[];
  explanation: string | null;
  tokenUsage: CodexTokenUsage;
  status: unknown;
  message: string;
  summary: string;
  details?: string | null;
  path?: string | null;
  range?: { start: unknown; end: unknown } | null;
  error: { message: string; additionalDetails?: string | null; codexErrorInfo?: unknown };
  willRetry: boolean;
};

/**
 * Puts a notification into the page's vocabulary, or yields nothing when the page has no word for it.
 * Throws when the payload of a supported method is out of shape.
 */
export function normalizeNotification(message: unknown): InboundMessage | undefined {
  if (!isRecord(message) || !isText(message.method) || !isRecord(message.params)) return undefined;
  const params = message.params as Params;
  if (message.method === "serverRequest/resolved") {
    return { type: "request.resolved", sessionId: params.threadId, requestId: params.requestId };
  }
  const event =
    itemEvent(message.method, params) ?? turnEvent(message.method, params) ?? notice(message.method, params);
  return event && { type: "event", event: withoutAbsent(event) };
}

function itemEvent(method: string, params: Params): AgentEvent | undefined {
  const { itemId, delta, item } = params;
  const turn = turnRef(params);
  switch (method) {
    case "item/agentMessage/delta":
      return { type: "message.delta", ...turn, itemId, delta };
    case "item/reasoning/textDelta":
    case "item/reasoning/summaryTextDelta":
      return { type: "thought.delta", ...turn, itemId, delta };
    case "item/commandExecution/outputDelta":
      return { type: "tool.output.delta", ...turn, itemId, delta };
    case "item/fileChange/patchUpdated":
      return toolEvent("tool.updated", turn, { type: "fileChange", id: itemId, changes: params.changes });
    case "item/started":
      return toolEvent("tool.started", turn, item);
    case "item/completed":
      if (item.type === "agentMessage") return { type: "message.committed", ...turn, itemId: item.id, text: item.text };
      return toolEvent("tool.completed", turn, item);
    default:
      return undefined;
  }
}

function turnEvent(method: string, params: Params): AgentEvent | undefined {
  const turn = turnRef(params);
  switch (method) {
    case "turn/started":
      return { type: "turn.started", ...turn, turnId: params.turn.id };
    case "turn/completed":
      return { type: "turn.completed", ...turn, turnId: params.turn.id, ...turnOutcome(params.turn) };
    case "turn/plan/updated":
      return { type: "plan.updated", ...turn, explanation: params.explanation, steps: params.plan.map(planStep) };
    case "turn/diff/updated":
      return { type: "turn.diff", ...turn, diff: params.diff };
    case "thread/tokenUsage/updated":
      return { type: "usage.updated", ...turn, usage: usage(params.tokenUsage) };
    case "thread/status/changed":
      return { type: "status.changed", sessionId: params.threadId, status: threadStatus(params.status) };
    case "hook/started":
      return hookEvent("hook.started", params);
    case "hook/completed":
      return hookEvent("hook.completed", params);
    default:
      return undefined;
  }
}

function notice(method: string, params: Params): AgentEvent | undefined {
  switch (method) {
    case "configWarning":
      return {
        type: "warning",
        message: params.summary,
        details: params.details || undefined,
        location: location(params),
      };
    case "deprecationNotice":
      return { type: "warning", message: params.summary, details: params.details || undefined };
    case "guardianWarning":
    case "warning":
      return { type: "warning", sessionId: params.threadId || undefined, message: params.message };
    case "error":
      return {
        type: "error",
        ...turnRef(params),
        message: params.error.message,
        details: params.error.additionalDetails || undefined,
        code: errorCode(params.error.codexErrorInfo),
        willRetry: params.willRetry,
      };
    default:
      return undefined;
  }
}

function toolEvent(
  type: "tool.started" | "tool.updated" | "tool.completed",
  turn: TurnRef,
  item: CodexItem,
): AgentEvent | undefined {
  const tool = toolOf(item, type === "tool.completed" ? finalStatus(item) : "in_progress");
  return tool && { type, ...turn, itemId: item.id, tool };
}

function turnRef({ threadId, turnId }: Params): TurnRef {
  return { sessionId: threadId, turnId };
}

function location({ path, range }: Params): Warning["location"] {
  if (!path && !range) return undefined;
  return withoutAbsent({ path: path || undefined, start: range?.start, end: range?.end });
}
