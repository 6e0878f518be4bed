import type { AppServerClient } from "../client";
import { CodexProcessError } from "../errors";
import { encodeAnswer, type RequestAnswer } from "../protocol/answers";
import { isReviewRoute } from "../protocol/decisions";
import type { InboundMessage, TurnRef } from "../protocol/messages";
import { type PendingRequest, type RequestId, type RequestRoute, routeOf } from "../protocol/requests";
import { deleteWhere } from "./recent-map";

interface Entry {
  request: PendingRequest;
  route: RequestRoute;
  inFlight: boolean;
}

/** The server's requests that still wait for an answer. Each is answered at most once. */
export class PendingRequests {
  readonly #entries = new Map<RequestId, Entry>();

  constructor(private readonly client: AppServerClient) {}

  has(id: RequestId): boolean {
    return this.#entries.has(id);
  }

  observe(message: InboundMessage): void {
    if (message.type === "request.pending") this.#add(message.request);
    else if (message.type === "request.resolved") this.#entries.delete(message.requestId);
    else if (message.event.type === "turn.completed") this.#dropTurn(message.event);
  }

  /** After a failure the request stays open, so the caller may answer again. */
  async respond(answer: RequestAnswer): Promise<void> {
    const id = answer.requestId;
    const entry = this.#entries.get(id);
    if (!entry) throw unavailable(`server request ${id} is unknown, resolved, or already answered`);
    if (entry.inFlight) throw unavailable(`server request ${id} is already being answered`);

    const result = encode(entry, answer);
    entry.inFlight = true;
    try {
      await this.client.respond(id, result);
      this.#entries.delete(id);
    } finally {
      entry.inFlight = false;
    }
  }

  clearThread(sessionId: string): void {
    deleteWhere(this.#entries, ({ request }) => request.sessionId === sessionId);
  }

  clear(): void {
    this.#entries.clear();
  }

  #add(request: PendingRequest): void {
    const route = routeOf(request);
    if (route) this.#entries.set(request.id, { request, route, inFlight: false });
  }

  /** A review request names no turn, so it goes with any turn of its session. */
  #dropTurn({ sessionId, turnId }: TurnRef): void {
    deleteWhere(
      this.#entries,
      ({ request, route }) =>
        request.sessionId === sessionId && (request.turnId === turnId || isReviewRoute(route.method)),
    );
  }
}

function encode({ route, request }: Entry, answer: RequestAnswer): unknown {
  try {
    return encodeAnswer(route, request, answer);
  } catch (error) {
    throw new CodexProcessError("CODEX_INVALID_RESPONSE", (error as Error).message, error);
  }
}

function unavailable(message: string): CodexProcessError {
  return new CodexProcessError("CODEX_REQUEST_UNAVAILABLE", message);
}
