import type { AppServerClient } from "../client";
import { isText } from "../json";
import { type CodexThread, type TranscriptRow, threadRows } from "./transcript-rows";
import type { TranscriptStore } from "./transcript-store";
import type { TurnCompletion, TurnTracker } from "./turn-tracker";

/** What a page can ask of the agent. `content` is what the user typed: usually a text, else any JSON value. */
export type SessionOperation =
  | { type: "session.new"; cwd: string }
  | { type: "session.prompt"; sessionId: string; content: unknown }
  | { type: "session.cancel"; sessionId: string; turnId: string }
  | { type: "session.steer"; sessionId: string; turnId: string; content: unknown }
  | { type: "session.list"; cursor?: string }
  | { type: "session.load"; sessionId: string }
  | { type: "session.fork"; sessionId: string }
  | { type: "session.rollback"; sessionId: string; turns: number };

interface Session {
  sessionId: string;
  /** Left out when it is empty. */
  transcript?: TranscriptRow[];
}

export interface SessionResults {
  "session.new": Session & { type: "session.created" };
  "session.prompt": TurnCompletion;
  "session.cancel": TurnCompletion;
  "session.steer": { type: "session.accepted"; turnId: string };
  "session.list": { type: "session.listed"; sessionIds: string[]; cursor?: string };
  "session.load": Session & { type: "session.loaded" };
  "session.fork": Session & { type: "session.created" };
  "session.rollback": Session & { type: "session.loaded" };
}

/** Carries out session operations with Codex's thread and turn methods. None has a time limit, and none retries. */
export class SessionOperations {
  constructor(
    private readonly client: AppServerClient,
    private readonly turns: TurnTracker,
    private readonly transcript: TranscriptStore,
  ) {}

  async perform(operation: SessionOperation): Promise<SessionResults[SessionOperation["type"]]> {
    switch (operation.type) {
      case "session.new":
        return { type: "session.created", sessionId: await this.#startThread(operation.cwd) };
      case "session.prompt":
        return this.turns.waitForNew(operation.sessionId, this.#startTurn(operation.sessionId, operation.content));
      case "session.cancel":
        return this.#cancel(operation.sessionId, operation.turnId);
      case "session.steer":
        return this.#steer(operation.sessionId, operation.turnId, operation.content);
      case "session.list":
        return this.#list(operation.cursor);
      case "session.load":
        return { type: "session.loaded", ...(await this.#load("thread/resume", operation.sessionId)) };
      case "session.fork":
        return { type: "session.created", ...(await this.#load("thread/fork", operation.sessionId)) };
      case "session.rollback":
        return {
          type: "session.loaded",
          ...(await this.#load("thread/rollback", operation.sessionId, operation.turns)),
        };
    }
  }

  async #startThread(cwd: string): Promise<string> {
    const { thread } = await this.client.request<{ thread: CodexThread }>("thread/start", { cwd });
    return thread.id;
  }

  async #startTurn(threadId: string, content: unknown): Promise<string> {
    this.transcript.recordPrompt(threadId, content);
    const params = { threadId, input: inputOf(content) };
    const { turn } = await this.client.request<{ turn: { id: string } }>("turn/start", params);
    return turn.id;
  }

  #cancel(threadId: string, turnId: string): Promise<TurnCompletion> {
    return this.turns.waitForEnd(threadId, turnId, this.client.request("turn/interrupt", { threadId, turnId }));
  }

  async #steer(threadId: string, expectedTurnId: string, content: unknown): Promise<SessionResults["session.steer"]> {
    this.transcript.recordPrompt(threadId, content);
    const params = { threadId, expectedTurnId, input: inputOf(content) };
    const { turnId } = await this.client.request<{ turnId: string }>("turn/steer", params);
    return { type: "session.accepted", turnId };
  }

  async #list(cursor?: string): Promise<SessionResults["session.list"]> {
    type Page = { data: CodexThread[]; nextCursor?: string | null };
    const { data, nextCursor } = await this.client.request<Page>("thread/list", cursor ? { cursor } : {});
    return { type: "session.listed", sessionIds: data.map(({ id }) => id), ...(nextCursor && { cursor: nextCursor }) };
  }

  /** The rows go under the id that the server answers with, which need not be the one asked for. */
  async #load(method: string, threadId: string, numTurns?: number): Promise<Session> {
    const { thread } = await this.client.request<{ thread: CodexThread }>(method, { threadId, numTurns });
    const rows = threadRows(thread);
    this.transcript.replace(thread.id, rows);
    return { sessionId: thread.id, ...(rows.length > 0 && { transcript: rows }) };
  }
}

function inputOf(content: unknown) {
  return [{ type: "text", text: isText(content) ? content : JSON.stringify(content), text_elements: [] }];
}
