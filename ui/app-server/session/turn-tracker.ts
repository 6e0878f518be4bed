import type { InboundMessage, TurnOutcome, TurnRef } from "../protocol/messages";
import { deleteWhere, RecentMap } from "./recent-map";

export interface TurnCompletion extends TurnRef, TurnOutcome {
  type: "session.completed";
}

interface Waiter {
  sessionId: string;
  turnId: string | null;
  resolve(completion: TurnCompletion): void;
  reject(error: unknown): void;
}

/** Lets callers wait for the end of a turn. Recent ends are kept: one can overtake the answer that names its turn. */
export class TurnTracker {
  readonly #waiters = new Set<Waiter>();
  readonly #completions: RecentMap<TurnCompletion>;

  constructor(maxCompletedTurns = 256) {
    this.#completions = new RecentMap(maxCompletedTurns);
  }

  /** Waits for the turn that `starting` is going to name. Fails when `starting` does. */
  waitForNew(sessionId: string, starting: Promise<string>): Promise<TurnCompletion> {
    return new Promise((resolve, reject) => {
      const waiter: Waiter = { sessionId, turnId: null, resolve, reject };
      this.#waiters.add(waiter);
      starting.then(
        (turnId) => this.#bind(waiter, turnId),
        (error) => this.#fail(waiter, error),
      );
    });
  }

  /** Waits for a turn that `stopping` is meant to end. Fails when `stopping` does before the turn is over. */
  waitForEnd(sessionId: string, turnId: string, stopping: Promise<unknown>): Promise<TurnCompletion> {
    return new Promise((resolve, reject) => {
      const waiter: Waiter = { sessionId, turnId, resolve, reject };
      this.#waiters.add(waiter);
      this.#completeIfOver(waiter);
      stopping.catch((error) => this.#fail(waiter, error));
    });
  }

  observe(message: InboundMessage): void {
    if (message.type !== "event" || message.event.type !== "turn.completed") return;
    const { event } = message;
    this.#completions.set(keyOf(event.sessionId, event.turnId), { ...event, type: "session.completed" });
    for (const waiter of this.#waiters) this.#completeIfOver(waiter);
  }

  /** Fails the waiters and forgets the turns of one session, or of all. */
  fail(error: Error, sessionId?: string): void {
    const isConcerned = (entry: { sessionId: string }) => sessionId === undefined || entry.sessionId === sessionId;
    for (const waiter of [...this.#waiters].filter(isConcerned)) this.#fail(waiter, error);
    deleteWhere(this.#completions, isConcerned);
  }

  #bind(waiter: Waiter, turnId: string): void {
    waiter.turnId = turnId;
    this.#completeIfOver(waiter);
  }

  #completeIfOver(waiter: Waiter): void {
    const completion = this.#completions.get(keyOf(waiter.sessionId, waiter.turnId));
    if (!completion) return;
    this.#waiters.delete(waiter);
    waiter.resolve(completion);
  }

  #fail(waiter: Waiter, error: unknown): void {
    this.#waiters.delete(waiter);
    waiter.reject(error);
  }
}

function keyOf(sessionId: string, turnId: string | null): string {
  return JSON.stringify([sessionId, turnId]);
}
