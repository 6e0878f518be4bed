import { ignore } from "@/spine/error-text";
import { CodexProcessError, CodexRpcError } from "./errors";
import { isText } from "./json";
import { Listeners, type Unsubscribe } from "./listeners";
import { type Answer, interpretLine } from "./protocol/lines";
import type { InboundMessage, LifecycleMessage } from "./protocol/messages";
import type { RequestId } from "./protocol/requests";
import type { AppServerTransport } from "./transport";

const DEFAULT_CLIENT_INFO = { name: "tarvel", title: "tarvel embedded agent", version: "0.7.1" };
const DEFAULT_CAPABILITIES = { experimentalApi: false, requestAttestation: false };

export interface AppServerClientOptions {
  transport: AppServerTransport;
  clientInfo?: typeof DEFAULT_CLIENT_INFO;
  capabilities?: typeof DEFAULT_CAPABILITIES;
  onInbound?: (message: InboundMessage) => void;
  onStderr?: (text: string) => void;
}

interface OpenRequest {
  method: string;
  resolve(result: unknown): void;
  reject(error: unknown): void;
}

/**
 * One JSON-RPC conversation with a Codex app server, one object per line. A fault in the protocol becomes a warning.
 * Only the end of the process, or `close`, ends the conversation, and it never restarts.
 */
export class AppServerClient {
  readonly #options: AppServerClientOptions;
  readonly #pending = new Map<RequestId, OpenRequest>();
  readonly #warnings: string[] = [];
  readonly #inbound = new Listeners<[InboundMessage]>();
  readonly #lifecycle = new Listeners<[LifecycleMessage]>();
  readonly #termination = new Listeners<[CodexProcessError]>();
  readonly #subscriptions: Unsubscribe[];
  readonly #noted = new Set<string>();
  #nextId = 1;
  #buffer = "";
  #phase: "created" | "started" | "initialized" = "created";
  #ready = false;
  #terminationError: CodexProcessError | null = null;

  constructor(options: AppServerClientOptions) {
    const { transport, onInbound, onStderr } = options;
    this.#options = options;
    if (onInbound) this.#inbound.add(onInbound);
    this.#subscriptions = [
      transport.onStdout((piece) => this.#read(piece)),
      transport.onStderr((piece) => onStderr?.(piece)),
      transport.onError((message) => this.#terminate(new CodexProcessError("CODEX_PROCESS_ERROR", message))),
      transport.onExit((code, signal) =>
        this.#terminate(
          new CodexProcessError("CODEX_PROCESS_EXITED", `app-server exited (code=${code}, signal=${signal})`),
        ),
      ),
    ];
  }

  /** The handshake, which has no time limit. */
  async start(): Promise<{ response: unknown; warnings: string[]; ready: boolean }> {
    this.#throwIfTerminated();
    if (this.#phase !== "created") {
      throw new CodexProcessError("CODEX_ALREADY_STARTED", "app-server client already started");
    }
    this.#phase = "started";
    const { clientInfo = DEFAULT_CLIENT_INFO, capabilities = DEFAULT_CAPABILITIES } = this.#options;
    const response = await this.request("initialize", { clientInfo, capabilities });
    this.#phase = "initialized";
    this.#ready = this.#warnings.length === 0;
    const outcome = { response, warnings: this.getWarnings(), ready: this.isReady() };
    await this.notify("initialized");
    return outcome;
  }

  /**
   * True from a handshake that came without a warning until the conversation ends. A warning later on is the server's
   * news about one thread or one line, which the conversation outlives.
   */
  isReady(): boolean {
    return this.#ready;
  }

  getWarnings(): string[] {
    return [...this.#warnings];
  }

  /** Without `timeoutMs` it waits until the answer comes or the conversation ends. `Result` is taken on trust. */
  async request<Result = unknown>(method: string, params?: object, timeoutMs?: number): Promise<Result> {
    this.#throwIfTerminated();
    const id = this.#nextId++;
    let timer: ReturnType<typeof setTimeout> | undefined;
    try {
      return await new Promise<Result>((resolve, reject) => {
        this.#pending.set(id, { method, resolve, reject });
        if (timeoutMs !== undefined) {
          const message = `${method} did not respond within ${timeoutMs}ms`;
          timer = setTimeout(() => reject(new CodexProcessError("CODEX_REQUEST_TIMEOUT", message)), timeoutMs);
        }
        this.#send({ id, method, params }).catch(reject);
      });
    } finally {
      clearTimeout(timer);
      this.#pending.delete(id);
    }
  }

  notify(method: string, params?: object): Promise<void> {
    return this.#send({ method, params });
  }

  /** Answers a request of the server. */
  async respond(id: RequestId, result: unknown): Promise<void> {
    this.#throwIfTerminated();
    if (!isText(id) && !Number.isFinite(id)) {
      const message = "server-request response id must be a finite string or number";
      throw new CodexProcessError("CODEX_INVALID_RESPONSE_ID", message);
    }
    await this.#options.transport.write(responseLine(id, result));
  }

  subscribe(listener: (message: InboundMessage) => void): Unsubscribe {
    return this.#inbound.add(listener);
  }

  subscribeLifecycle(listener: (message: LifecycleMessage) => void): Unsubscribe {
    return this.#lifecycle.add(listener);
  }

  /** The listener is called once: at once, when the conversation is over already. */
  subscribeTermination(listener: (error: CodexProcessError) => void): Unsubscribe {
    if (this.#terminationError) listener(this.#terminationError);
    return this.#termination.add(listener);
  }

  /** Ends the conversation and kills the process. */
  async close(): Promise<void> {
    this.#terminate(new CodexProcessError("CODEX_CLOSED", "app-server client closed"));
    await this.#options.transport.kill();
  }

  async #send(members: object): Promise<void> {
    this.#throwIfTerminated();
    await this.#options.transport.write(toLine(members));
  }

  #read(piece: string): void {
    const [rest = "", ...later] = piece.split("\n");
    const lines = [this.#buffer + rest, ...later];
    this.#buffer = lines.pop() ?? "";
    for (const line of lines.map((text) => text.trim())) {
      if (line !== "") this.#handle(line);
    }
  }

  #handle(line: string): void {
    const { answer, lifecycle, inbound, refusal, onceKey } = interpretLine(line);
    if (onceKey !== undefined && this.#noted.has(onceKey)) return;
    if (onceKey !== undefined) this.#noted.add(onceKey);
    if (answer) this.#settle(answer);
    // A write fails only when the process is going, and its end is reported by itself.
    if (refusal) this.#send(refusal).catch(ignore);
    if (lifecycle) this.#lifecycle.emit(lifecycle);
    if (inbound?.type === "event" && inbound.event.type === "warning") this.#warnings.push(inbound.event.message);
    if (inbound) this.#inbound.emit(inbound);
  }

  #settle({ id, result, error }: Answer): void {
    const request = this.#pending.get(id);
    if (error === undefined || error === null) request?.resolve(result);
    else request?.reject(new CodexRpcError(error.code, error.message, request.method, error.data));
  }

  #terminate(error: CodexProcessError): void {
    if (this.#terminationError) return;
    this.#terminationError = error;
    this.#ready = false;
    for (const request of this.#pending.values()) request.reject(error);
    for (const unsubscribe of this.#subscriptions) unsubscribe();
    this.#termination.emit(error);
    for (const listeners of [this.#termination, this.#inbound, this.#lifecycle]) listeners.close();
  }

  #throwIfTerminated(): void {
    if (this.#terminationError) throw this.#terminationError;
  }
}

function toLine(members: object): string {
  return `${JSON.stringify({ jsonrpc: "2.0", ...members })}\n`;
}

function responseLine(id: RequestId, result: unknown): string {
  try {
    return toLine({ id, result });
  } catch (cause) {
    throw new CodexProcessError("CODEX_INVALID_RESPONSE", "server-request response is not JSON serializable", cause);
  }
}
