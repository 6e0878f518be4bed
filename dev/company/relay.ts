import { randomUUID } from "node:crypto";
import { once } from "node:events";
import type { Server } from "node:http";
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
  ) {}

  /** Has `text` typed into Codex, and gives the next answer. */
  async command(text: string, id: string = randomUUID()): Promise<RelayResult> {
    this.socket.send(JSON.stringify({ type: "cmd", id, text }));
    const [answer] = await once(this.socket, "message");
    return JSON.parse(String(answer));
  }
}

/** The company's relay, as a guest on an HTTP or HTTPS server. It admits live access tokens only. */
export class Relay {
  /** Oldest first, including those that have gone. */
  readonly devices: RelayDevice[] = [];

  constructor(server: Server, state: CompanyState) {
    const identityOf = (target = "") => Object.fromEntries(new URL(target, "ws://relay").searchParams);
    const sockets = new WebSocketServer({
      server,
      path: `${relayPath}/ws`,
      verifyClient: ({ req }, decide) => decide(sessionOf(state, identityOf(req.url).token) !== undefined),
    });
    sockets.on("connection", (socket, request) => {
      socket.on("error", () => socket.terminate());
      this.devices.push(new RelayDevice(socket, identityOf(request.url)));
    });
  }
}
