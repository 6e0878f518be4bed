import type { AppServerClient } from "../client";
import { CodexProcessError } from "../errors";
import { Listeners, type Unsubscribe } from "../listeners";
import type { RequestAnswer } from "../protocol/answers";
import type { InboundMessage } from "../protocol/messages";
import { type CapabilityDescriptor, describeCapabilities, probeHookSupport, type Support } from "./capabilities";
import { FileChangeCorrelator, type FileChanges } from "./file-changes";
import { type SessionOperation, SessionOperations, type SessionResults } from "./operations";
import { PendingRequests } from "./pending-requests";
import type { TranscriptRow } from "./transcript-rows";
import { type TranscriptStore, transcriptStore } from "./transcript-store";
import { TurnTracker } from "./turn-tracker";

export interface AppServerPumpOptions {
  correlations?: FileChangeCorrelator;
  transcript?: TranscriptStore;
  maxCompletedTurns?: number;
  onListenerError?: (error: unknown) => void;
}

/** What a page uses of the app server. It shuts down with its client, and every call then fails with the reason. */
export class AppServerPump {
  readonly transcript: TranscriptStore;
  readonly #client: AppServerClient;
  readonly #turns: TurnTracker;
  readonly #correlations: FileChangeCorrelator;
  readonly #requests: PendingRequests;
  readonly #operations: SessionOperations;
  readonly #listeners: Listeners<[InboundMessage]>;
  #hookSupport: Support = { level: "unsupported" };
  #shutdownError: Error | null = null;

  constructor(client: AppServerClient, options: AppServerPumpOptions = {}) {
    this.transcript = options.transcript ?? transcriptStore;
    this.#client = client;
    this.#turns = new TurnTracker(options.maxCompletedTurns);
    this.#correlations = options.correlations ?? new FileChangeCorrelator();
    this.#requests = new PendingRequests(client);
    this.#operations = new SessionOperations(client, this.#turns, this.transcript);
    this.#listeners = new Listeners(options.onListenerError);

    // The client drops all three when it terminates.
    client.subscribe((message) => this.#receive(message));
    client.subscribeLifecycle(({ sessionId }) => this.#revert(sessionId));
    client.subscribeTermination((error) => this.#shutDown(error));
  }

  /** A prompt and a cancel complete when their turn does. The server's refusal arrives as a `CodexRpcError`. */
  async perform<Operation extends SessionOperation>(operation: Operation): Promise<SessionResults[Operation["type"]]> {
    this.#throwIfShutDown();
    return (await this.#operations.perform(operation)) as SessionResults[Operation["type"]];
  }

  /** Answers a pending request of the server. After a failure the caller may answer again. */
  async respond(answer: RequestAnswer): Promise<void> {
    this.#throwIfShutDown();
    await this.#requests.respond(answer);
  }

  /** Probes the server's hooks, which count as unsupported until then. */
  async bootstrapCapabilities(): Promise<CapabilityDescriptor> {
    const hookSupport = await probeHookSupport(this.#client);
    this.#throwIfShutDown();
    this.#hookSupport = hookSupport;
    return this.getCapabilities();
  }

  getCapabilities(): CapabilityDescriptor {
    return describeCapabilities(this.#hookSupport);
  }

  /** The listener gets every message of the server, after the pump has taken it in. */
  subscribe(listener: (message: InboundMessage) => void): Unsubscribe {
    return this.#listeners.add(listener);
  }

  getTranscript(sessionId: string): TranscriptRow[] {
    return this.transcript.get(sessionId);
  }

  getFileChanges(sessionId: string, turnId: string, itemId: string): FileChanges | undefined {
    return this.#correlations.get(sessionId, turnId, itemId);
  }

  /** Ends the conversation and kills the server. */
  close(): Promise<void> {
    return this.#client.close();
  }

  #receive(message: InboundMessage): void {
    if (message.type === "request.pending" && this.#requests.has(message.request.id)) return;
    this.#requests.observe(message);
    this.#turns.observe(message);
    this.#correlations.observe(message);
    this.transcript.observe(message);
    this.#listeners.emit(message);
  }

  #revert(sessionId: string): void {
    const error = new CodexProcessError("CODEX_THREAD_REVERTED", `app-server reverted thread ${sessionId}`);
    this.#turns.fail(error, sessionId);
    this.#correlations.clearThread(sessionId);
    this.transcript.clear(sessionId);
    this.#requests.clearThread(sessionId);
  }

  #shutDown(error: Error): void {
    this.#shutdownError = error;
    this.#turns.fail(error);
    this.#correlations.clear();
    this.#requests.clear();
    this.#listeners.close();
  }

  #throwIfShutDown(): void {
    if (this.#shutdownError) throw this.#shutdownError;
  }
}
