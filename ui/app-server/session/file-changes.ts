import type { AgentEvent, FileChange, InboundMessage, ItemRef } from "../protocol/messages";
import type { PendingRequest, RequestId } from "../protocol/requests";
import { deleteWhere, RecentMap } from "./recent-map";

export interface FileChanges extends ItemRef {
  changes: FileChange[];
}

interface Entry extends FileChanges {
  /** The approvals that ask about these changes. Kept here, so that they go when the entry goes. */
  requestIds: RequestId[];
}

/** Remembers the changes of running turns, as a request to approve a change names only its item. Hands out copies. */
export class FileChangeCorrelator {
  readonly #entries: RecentMap<Entry>;

  constructor(limit = 512) {
    this.#entries = new RecentMap(limit);
  }

  observe(message: InboundMessage): void {
    if (message.type === "event") this.#observeEvent(message.event);
    if (message.type === "request.pending") this.#link(message.request);
  }

  get(sessionId: string, turnId: string, itemId: string): FileChanges | undefined {
    const entry = this.#entries.get(keyOf({ sessionId, turnId, itemId }));
    return entry && { sessionId, turnId, itemId, changes: structuredClone(entry.changes) };
  }

  getForRequest(sessionId: string, requestId: RequestId): FileChanges | undefined {
    const entry = [...this.#entries.values()].findLast(
      (candidate) => candidate.sessionId === sessionId && candidate.requestIds.includes(requestId),
    );
    return entry && this.get(sessionId, entry.turnId, entry.itemId);
  }

  clearThread(sessionId: string): void {
    deleteWhere(this.#entries, (entry) => entry.sessionId === sessionId);
  }

  clear(): void {
    this.#entries.clear();
  }

  #observeEvent(event: AgentEvent): void {
    if (event.type === "turn.completed") {
      deleteWhere(this.#entries, (entry) => entry.sessionId === event.sessionId && entry.turnId === event.turnId);
    } else if ((event.type === "tool.started" || event.type === "tool.updated") && event.tool.changes) {
      const { sessionId, turnId, itemId } = event;
      const requestIds = this.#entries.get(keyOf(event))?.requestIds ?? [];
      const changes = structuredClone(event.tool.changes);
      this.#entries.set(keyOf(event), { sessionId, turnId, itemId, changes, requestIds });
    }
  }

  #link(request: PendingRequest): void {
    if (request.type === "approval.fileChange") this.#entries.get(keyOf(request))?.requestIds.push(request.id);
  }
}

function keyOf({ sessionId, turnId, itemId }: Pick<PendingRequest, "sessionId" | "turnId" | "itemId">): string {
  return JSON.stringify([sessionId, turnId, itemId]);
}
