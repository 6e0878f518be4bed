export type Unsubscribe = () => void;

/** Callbacks that are called in the order they were added. One that throws does not keep the others from running. */
export class Listeners<Args extends unknown[]> {
  readonly #listeners = new Set<(...args: Args) => void>();
  #closed = false;

  constructor(private readonly onListenerError?: (error: unknown) => void) {}

  get isEmpty(): boolean {
    return this.#listeners.size === 0;
  }

  add(listener: (...args: Args) => void): Unsubscribe {
    if (!this.#closed) this.#listeners.add(listener);
    return () => void this.#listeners.delete(listener);
  }

  /** Calls those who listen at this moment, so a listener may subscribe and unsubscribe freely. */
  emit(...args: Args): void {
    for (const listener of [...this.#listeners]) {
      try {
        listener(...args);
      } catch (error) {
        this.#report(error);
      }
    }
  }

  /** Drops every listener, and accepts no new one. */
  close(): void {
    this.#closed = true;
    this.#listeners.clear();
  }

  #report(error: unknown): void {
    try {
      this.onListenerError?.(error);
    } catch {
      // There is nobody left to tell.
    }
  }
}
