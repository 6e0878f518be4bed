import { isRecord, parseJson } from "@/spine/json";
import { isText, type JsonObject } from "../json";
import type { InboundMessage, LifecycleMessage } from "./messages";
import { normalizeNotification } from "./notifications";
import { QUIET_NOTIFICATIONS } from "./quiet-notifications";
import { normalizeServerRequest, type RequestId, type ServerRequest } from "./requests";

export const METHOD_NOT_FOUND = -32601;
const INVALID_PARAMS = -32602;

const INVALID_PAYLOAD = "app-server emitted an invalid supported payload";

export interface Answer {
  id: RequestId;
  result?: unknown;
  error?: { code?: unknown; message: string; data?: unknown } | null;
}

/** What one line of the server's output asks of the client. */
export interface LineEffects {
  /** Settles one of our requests. */
  answer?: Answer;
  lifecycle?: LifecycleMessage;
  inbound?: InboundMessage;
  /** The error answer to a request that nobody will see, and that would otherwise hold up its turn for ever. */
  refusal?: { id: RequestId; error: { code: number; message: string } };
  /** Set for a notice that the server repeats, which is news only the first time it comes under this key. */
  onceKey?: string;
}

/** The server says so again at every thread that it starts or loads, for as long as the cause stays. */
const REPEATED_NOTICES = new Set(["deprecationNotice"]);

/** Never throws: whatever is wrong with the line becomes a warning. */
export function interpretLine(line: string): LineEffects {
  const message = parseJson(line);
  if (message === undefined) return warning("app-server emitted invalid JSON", line);
  if (!isRecord(message)) return warning("app-server emitted a non-object JSON message", line);

  const { id, method, params } = message;
  const hasId = isText(id) || typeof id === "number";
  if (hasId && ("result" in message || "error" in message)) return { answer: { ...message, id } };
  if (isText(method) && isRecord(params)) {
    return hasId ? interpretRequest({ id, method, params }) : interpretNotification(method, params);
  }
  const malformed = warning("app-server emitted a malformed protocol message", line);
  return hasId && isText(method) ? { ...malformed, ...refusal(id, INVALID_PARAMS, "Invalid params") } : malformed;
}

function interpretRequest(request: ServerRequest): LineEffects {
  try {
    const inbound = normalizeServerRequest(request);
    if (inbound) return { inbound };
  } catch (error) {
    return { ...invalidPayload(error), ...refusal(request.id, INVALID_PARAMS, "Invalid params") };
  }
  return {
    ...warning("app-server requested an unsupported operation", request.method),
    ...refusal(request.id, METHOD_NOT_FOUND, "Method not found"),
  };
}

function interpretNotification(method: string, params: JsonObject): LineEffects {
  if (method === "thread/reverted") {
    if (!isText(params.threadId)) return warning(INVALID_PAYLOAD, "thread/reverted requires a string threadId");
    return { lifecycle: { type: "thread.reverted", sessionId: params.threadId } };
  }
  try {
    const inbound = normalizeNotification({ method, params });
    if (inbound && REPEATED_NOTICES.has(method)) return { inbound, onceKey: JSON.stringify([method, params]) };
    if (inbound) return { inbound };
  } catch (error) {
    return invalidPayload(error);
  }
  return QUIET_NOTIFICATIONS.has(method) ? {} : warning("app-server emitted an unsupported notification", method);
}

function warning(message: string, details: string): LineEffects {
  return { inbound: { type: "event", event: { type: "warning", message, details } } };
}

function invalidPayload(error: unknown): LineEffects {
  return warning(INVALID_PAYLOAD, (error as Error).message);
}

function refusal(id: RequestId, code: number, message: string): LineEffects {
  return { refusal: { id, error: { code, message } } };
}
