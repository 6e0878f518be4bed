import { isRecord } from "@/spine/json";
import { type JsonObject, jsonSafeCopy } from "../json";
import { type Choice, choicesOf, isReviewRoute } from "./decisions";

export type RequestId = string | number;

export interface Question {
  id: string;
  header: string;
  question: string;
  acceptsOther: boolean;
  secret: boolean;
  options: unknown;
}

/** What the server asks about. */
type Subject =
  | { type: "approval.exec"; command: string | null; cwd: string | null; startedAtMs: number | null }
  | { type: "approval.fileChange" | "approval.applyPatch"; grantRoot: string | null; startedAtMs: number | null }
  | { type: "approval.permissions"; cwd: string | null; requested: unknown; startedAtMs: number | null }
  | { type: "approval.mcpTool"; serverName: string; message: string; requested: unknown }
  | { type: "input.form"; serverName: string; message: string; schema: unknown }
  | { type: "input.questions"; blocking: boolean; questions: Question[] };

/** A request of the server that waits for the user's answer. */
export type PendingRequest = Subject & {
  id: RequestId;
  sessionId: string;
  turnId: string | null;
  itemId: string | null;
  reason: string | null;
  availableDecisions: Choice[] | null;
};

/** How a request came, which decides how its answer is encoded. Listeners never see it. */
export interface RequestRoute {
  method: string;
  params: JsonObject;
  availableChoices: unknown[] | null;
}

export interface ServerRequest {
  id: RequestId;
  method: string;
  params: JsonObject;
}

/** Every member that some request carries. */
type Params = {
  threadId: string;
  conversationId: string;
  turnId?: string | null;
  itemId?: string;
  callId: string;
  reason?: string | null;
  command?: string | string[] | null;
  cwd?: string | null;
  grantRoot?: string | null;
  startedAtMs?: number;
  permissions: unknown;
  isBlocking: boolean;
  questions: (Omit<Question, "acceptsOther" | "secret"> & { isOther: boolean; isSecret: boolean })[];
  serverName: string;
  message: string;
  mode?: string;
  requestedSchema: unknown;
  _meta?: unknown;
};

const routes = new WeakMap<PendingRequest, RequestRoute>();

/** The route of a request that `normalizeServerRequest` made. */
export function routeOf(request: PendingRequest): RequestRoute | undefined {
  return routes.get(request);
}

/** Yields nothing for a request that the page does not support. Throws when a list that it reads is missing. */
export function normalizeServerRequest({ id, method, params }: ServerRequest) {
  const subject = subjectOf(method, params as Params);
  if (!subject) return undefined;

  const choices = params.availableDecisions ?? params.available_decisions;
  const availableChoices = Array.isArray(choices) ? choices : null;
  const request: PendingRequest = {
    ...subject,
    ...contextOf(method, params as Params),
    id,
    availableDecisions: choicesOf(availableChoices),
  };
  routes.set(request, { method, params, availableChoices });
  return { type: "request.pending" as const, request };
}

function contextOf(method: string, params: Params) {
  const { threadId: sessionId, turnId = null, itemId = null, reason = null } = params;
  if (isReviewRoute(method)) return { sessionId: params.conversationId, turnId: null, itemId: params.callId, reason };
  if (method === "mcpServer/elicitation/request") return { sessionId, turnId, itemId: null, reason: params.message };
  return { sessionId, turnId, itemId, reason: method === "item/tool/requestUserInput" ? null : reason };
}

function subjectOf(method: string, params: Params): Subject | undefined {
  const { command = null, cwd = null, grantRoot = null, startedAtMs = null } = params;
  switch (method) {
    case "item/commandExecution/requestApproval":
      return { type: "approval.exec", command: command as string | null, cwd, startedAtMs };
    case "execCommandApproval":
      return { type: "approval.exec", command: (command as string[]).join(" "), cwd, startedAtMs: null };
    case "item/fileChange/requestApproval":
      return { type: "approval.fileChange", grantRoot, startedAtMs };
    case "applyPatchApproval":
      return { type: "approval.applyPatch", grantRoot, startedAtMs: null };
    case "item/permissions/requestApproval":
      return { type: "approval.permissions", cwd, requested: jsonSafeCopy(params.permissions ?? null), startedAtMs };
    case "item/tool/requestUserInput":
      return { type: "input.questions", blocking: params.isBlocking, questions: params.questions.map(questionOf) };
    case "mcpServer/elicitation/request":
      return elicitationOf(params);
    default:
      return undefined;
  }
}

function questionOf({ id, header, question, isOther, isSecret, options }: Params["questions"][number]): Question {
  return { id, header, question, acceptsOther: isOther, secret: isSecret, options };
}

function elicitationOf({ serverName, message, mode, requestedSchema = null, _meta }: Params): Subject | undefined {
  if (isRecord(_meta) && _meta.codex_approval_kind === "mcp_tool_call") {
    return { type: "approval.mcpTool", serverName, message, requested: jsonSafeCopy(_meta) };
  }
  if (mode === "url") return undefined;
  return { type: "input.form", serverName, message, schema: jsonSafeCopy(requestedSchema) };
}
