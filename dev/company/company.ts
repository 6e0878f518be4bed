import { once } from "node:events";
import { createServer, type IncomingMessage, type Server, type ServerResponse } from "node:http";
import type { AddressInfo, Socket } from "node:net";
import { downloadPath, gatewayPath } from "./addresses";
import { browserPageRoutes, pasteableLogin, signInLink } from "./browser-pages";
import { callRoutes } from "./calls";
import { Faults } from "./faults";
import { feedbackRoutes } from "./feedback";
import { gatewayRoutes } from "./gateway";
import { memberRoutes } from "./member";
import { Relay } from "./relay";
import { matches, type Request, type Routes, refusal } from "./route";
import { seedState } from "./seed";
import { openSession } from "./sessions";
import { signInRoutes } from "./sign-in";
import { softwareRoutes } from "./software";
import type { CompanyState, Device, MailedCode, Tokens } from "./state";
import { readRequest, sendReply } from "./wire";
import { workspaceRoutes } from "./workspaces";

export interface CompanyOptions {
  /** A free one by default. */
  port?: number;
  /** Stands for the member's mailbox. */
  onMail?(mail: MailedCode): void;
}

/** A company's admin server, model gateway, download server, relay and feedback service, on one loopback port. */
export class Company {
  /** The admin server's address. */
  readonly url: string;
  readonly gatewayUrl: string;
  readonly state: CompanyState;
  readonly routes: Routes;
  readonly relay: Relay;
  readonly faults = new Faults();
  /** Every request but CORS preflights, oldest first. */
  readonly requests: Request[] = [];
  readonly #sockets = new Set<Socket>();

  /** `server` is already listening. */
  constructor(
    readonly server: Server,
    { onMail }: CompanyOptions,
  ) {
    this.url = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
    this.gatewayUrl = this.url + gatewayPath;
    this.state = seedState(this.url + downloadPath);
    this.relay = new Relay(server, this.state);
    this.routes = {
      ...signInRoutes(onMail),
      ...browserPageRoutes,
      ...workspaceRoutes,
      ...memberRoutes,
      ...softwareRoutes,
      ...gatewayRoutes,
      ...callRoutes,
      ...feedbackRoutes,
    };
    server.on("connection", (socket) => this.#sockets.add(socket.on("close", () => this.#sockets.delete(socket))));
    server.on("request", (incoming, response) =>
      this.#serve(incoming, response).catch((error) => {
        if (incoming.complete) console.error("The stand-in company failed:", error);
        response.destroy();
      }),
    );
  }

  /** The recorded requests that match a route pattern. */
  requestsTo(route: string): Request[] {
    return this.requests.filter((request) => matches(route, request));
  }

  /** The tokens of a new session of the member. With a device, it takes up one of the device slots. */
  issueTokens(device?: Device): Tokens {
    return openSession(this.state, this.state.email, device);
  }

  /** The `tarvel:` link that the browser sign-in ends in. */
  signInLink(): string {
    return signInLink(this.state);
  }

  /** The login text that the browser sign-in offers for pasting. */
  pasteableLogin(): string {
    return pasteableLogin(this.state);
  }

  /** Every access token now gets 401; the refresh tokens still work. */
  expireAccessTokens(): void {
    for (const session of this.state.sessions) session.accessExpired = true;
  }

  /** Every access token and every refresh token now gets 401. */
  revokeSessions(): void {
    this.state.sessions = [];
  }

  /** Takes the company down, stalled and upgraded connections included. May be called twice. */
  async stop(): Promise<void> {
    const closed = new Promise((resolve) => this.server.close(resolve));
    for (const socket of this.#sockets) socket.destroy();
    await closed;
  }

  async #serve(incoming: IncomingMessage, response: ServerResponse): Promise<void> {
    const request = await readRequest(incoming, this.url);
    if (request.method === "OPTIONS") return sendReply(response, { status: 200, body: "" }, {});

    this.requests.push(request);
    const fault = this.faults.take(request);
    await fault.delay?.();
    const handler = Object.entries(this.routes).find(([route]) => matches(route, request))?.[1];
    const reply =
      fault.reply ?? fault.answer?.(request) ?? (await handler?.(request, this.state)) ?? refusal(404, "not_found");
    await sendReply(response, reply, fault);
  }
}

export async function startCompany(options: CompanyOptions = {}): Promise<Company> {
  const server = createServer().listen(options.port ?? 0, "127.0.0.1");
  await once(server, "listening");
  return new Company(server, options);
}
