/** The object that the host injects into every document (src/host/bridge.js). */
export interface Bridge {
  /** Rejects with the JSON value that the host sent: a text, or an object with a `message`. */
  invoke(command: string, args?: object): Promise<unknown>;
  /** Calls `handler` for every event that the page has subscribed to. Returns the function that stops it. */
  onEvent(handler: (event: { event: string; payload: unknown }) => void): () => void;
  /** Opens a stream for the results of one call, which names it by `id`. */
  openChannel<Message>(handler: (message: Message) => void): { id: number; close(): void };
}

declare global {
  interface Window {
    __TARVEL_BRIDGE__?: Bridge;
  }
}

export function bridge(): Bridge {
  if (!window.__TARVEL_BRIDGE__) throw new Error("This page runs only inside Tarvel");
  return window.__TARVEL_BRIDGE__;
}
