import { randomUUID } from "node:crypto";
import { EventEmitter, once } from "node:events";
import type { Server } from "node:http";
import type { Socket } from "node:net";
import { type WebSocket, WebSocketServer } from "ws";
import { relayPath } from "./addresses";
import { sessionOf } from "./sessions";
import type { CompanyState } from "./state";

export interface RelayResult {
  type: "result";
  id: string;
  ok: boolean;
  error: string;
}

/** A program that has connected. */
export class RelayDevice {
  constructor(
    readonly socket: WebSocket,
    /** The query of its address. */
    readonly identity: Record<string, string>,
    /** The connection beneath the WebSocket. */
    readonly wire: Socket,
  ) {}

  /**
   * Forgets the connection at once, as a relay does that restarts. It tells the program by a reset alone, which is
   * lost while the network is down, so that the program still thinks itself connected.
   */
  vanish(): void {
    this.wire.resetAndDestroy();
  }

  /** Has `text` typed into Codex, and gives the next answer. */
  async command(text: string, id: string = randomUUID()): Promise<RelayResult> {
    this.socket.send(JSON.stringify({ type: "cmd", id, text }));
    const [answer] = await once(this.socket, "message");
    return JSON.parse(String(answer));
  }
}

/** The company's relay, as a guest on an HTTP or HTTPS server. It admits live access tokens only. */
export class Relay extends EventEmitter<{ device: [RelayDevice] }> {
  /** Oldest first, including those that have gone. */
  readonly devices: RelayDevice[] = [];

  constructor(server: Server, state: CompanyState) {
    super();
    const identityOf = (target = "") => Object.fromEntries(new URL(target, "ws://relay").searchParams);
    const sockets = new WebSocketServer({
      server,
      path: `${relayPath}/ws`,
      verifyClient: ({ req }, decide) => decide(sessionOf(state, identityOf(req.url).token) !== undefined),
    });
    sockets.on("connection", (socket, request) => {
      socket.on("error", () => socket.terminate());
      const device = new RelayDevice(socket, identityOf(request.url), request.socket);
      this.devices.push(device);
      this.emit("device", device);
    });
  }
}
