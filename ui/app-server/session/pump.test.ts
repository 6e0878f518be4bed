import { afterEach, describe, expect, test, vi } from "vitest";
import { AppServerClient } from "../client";
import { ScriptedServer } from "../scripted-server.test-support";
import { FileChangeCorrelator } from "./file-changes";
import { AppServerPump, type AppServerPumpOptions } from "./pump";
import { TranscriptStore } from "./transcript-store";

function connect(options: AppServerPumpOptions = {}) {
  const server = new ScriptedServer();
  const client = new AppServerClient({ transport: server.transport });
  const pump = new AppServerPump(client, { transcript: new TranscriptStore(), ...options });
  return {
    server,
    pump,
    prompt: (sessionId = "s") => pump.perform({ type: "session.prompt", sessionId, content: "hi" }),
    cancel: (turnId: string) => pump.perform({ type: "session.cancel", sessionId: "s", turnId }),
    nameTurn: (id: string) => server.answer("turn/start", { result: { turn: { id } } }),
    endTurn: (id: string, threadId = "s") =>
      server.send({ method: "turn/completed", params: { threadId, turn: { id, status: "completed" } } }),
    ask: (id: number, method = "item/commandExecution/requestApproval", params = {}) =>
      server.send({ id, method, params: { threadId: "s", turnId: "t", itemId: "i", ...params } }),
    allow: (requestId: number) => pump.respond({ requestId, decision: "allow_once" }),
  };
}

const completion = { type: "session.completed", sessionId: "s", turnId: "t", status: "completed" };
const unavailable = { code: "CODEX_REQUEST_UNAVAILABLE", message: expect.stringContaining("unknown, resolved") };

afterEach(() => void vi.useRealTimers());

describe("turns", () => {
  test("a prompt completes although its turn ended before it was named", async () => {
    const { prompt, nameTurn, endTurn } = connect();
    const prompting = prompt();
    endTurn("t");
    endTurn("another");
    nameTurn("t");
    expect(await prompting).toStrictEqual(completion);
  });

  test("only recent ends are remembered, and a refused cancel fails", async () => {
    const { server, cancel, endTurn } = connect({ maxCompletedTurns: 2 });
    for (const id of ["t", "old", "t", "new"]) endTurn(id);
    expect(await cancel("t")).toEqual(completion);

    const cancelling = cancel("old");
    server.answer("turn/interrupt", { error: { code: -32600, message: "no active turn" } });
    await expect(cancelling).rejects.toThrow("no active turn");
  });

  test("a refused prompt stays in the transcript", async () => {
    const { server, pump, prompt } = connect();
    const prompting = prompt();
    server.answer("turn/start", { error: { code: -32600, message: "thread not found" } });
    await expect(prompting).rejects.toThrow("thread not found");
    expect(pump.getTranscript("s")).toMatchObject([{ role: "user", text: "hi" }]);
  });

  test("a revert fails and forgets what belongs to its session only", async () => {
    const { server, pump, prompt, nameTurn, endTurn, ask, allow } = connect();
    const outcomes = Promise.allSettled([prompt(), prompt("other")]);
    nameTurn("t");
    ask(1);
    server.send({ method: "thread/reverted", params: { threadId: "s" } });
    endTurn("t", "other");

    expect(await outcomes).toMatchObject([{ reason: { code: "CODEX_THREAD_REVERTED" } }, { status: "fulfilled" }]);
    expect([pump.getTranscript("s").length, pump.getTranscript("other").length]).toEqual([0, 1]);
    await expect(allow(1)).rejects.toMatchObject(unavailable);
  });

  test("the server's death fails running turns, open requests and every later call", async () => {
    const { server, pump, prompt, nameTurn, ask, allow } = connect();
    const running = prompt();
    nameTurn("t");
    const waiting = [running, prompt(), pump.perform({ type: "session.list" }), pump.bootstrapCapabilities()];
    ask(1);
    server.exit.emit(null, 9);

    const outcomes = await Promise.allSettled([...waiting, allow(1), prompt("later")]);
    expect(outcomes).toMatchObject(Array(6).fill({ reason: { message: "app-server exited (code=null, signal=9)" } }));
    expect(pump.getTranscript("later")).toEqual([]);
  });
});

test("a rollback puts the rows under the id that the server answers with", async () => {
  const { server, pump } = connect();
  const rollingBack = pump.perform({ type: "session.rollback", sessionId: "s", turns: 2 });
  const turns = [{ id: "t", items: [{ type: "agentMessage", id: "a", text: "kept" }] }];
  server.answer("thread/rollback", { result: { thread: { id: "s2", turns } } });

  expect(server.received[0]?.params).toEqual({ threadId: "s", numTurns: 2 });
  expect(await rollingBack).toEqual({ type: "session.loaded", sessionId: "s2", transcript: pump.getTranscript("s2") });
  expect(pump.getTranscript("s2")).toMatchObject([{ text: "kept" }]);
});

describe("the server's requests", () => {
  test("are announced once and answered once", async () => {
    const { server, pump, ask, allow } = connect();
    const listener = vi.fn();
    pump.subscribe(listener);
    ask(0);
    ask(0);
    expect(listener.mock.calls).toMatchObject([[{ type: "request.pending", request: { id: 0 } }]]);

    const first = allow(0);
    await expect(allow(0)).rejects.toThrow("server request 0 is already being answered");
    await first;
    await expect(allow(0)).rejects.toMatchObject(unavailable);
    expect(server.received).toEqual([{ jsonrpc: "2.0", id: 0, result: { decision: "accept" } }]);
  });

  test("stay open after an invalid answer and after a failed write", async () => {
    const { server, pump, ask, allow } = connect();
    ask(1, "item/tool/requestUserInput", { questions: [{ id: "q" }] });
    await expect(allow(1)).rejects.toMatchObject({ code: "CODEX_INVALID_RESPONSE" });

    const answer = () => pump.respond({ requestId: 1, decision: "allow_once", answers: { q: "yes" } });
    vi.spyOn(server.transport, "write").mockRejectedValueOnce("broken pipe");
    await expect(answer()).rejects.toBe("broken pipe");
    await answer();
    expect(server.received).toMatchObject([{ id: 1, result: { answers: { q: { answers: ["yes"] } } } }]);
  });

  test("end when the server resolves them or their turn ends", async () => {
    const { server, ask, allow, endTurn } = connect();
    ask(1);
    ask(2, "applyPatchApproval", { conversationId: "s" });
    ask(3, undefined, { turnId: "next" });
    ask(4, undefined, { turnId: "next" });
    server.send({ method: "serverRequest/resolved", params: { threadId: "s", requestId: 3 } });
    endTurn("t");

    const outcomes = await Promise.allSettled([1, 2, 3, 4].map(allow));
    expect(outcomes).toMatchObject([...Array(3).fill({ reason: unavailable }), { status: "fulfilled" }]);
  });

  test("lead to the latest changes of the item that they ask about, while its turn runs", () => {
    const correlations = new FileChangeCorrelator(2);
    const { server, pump, ask, endTurn } = connect({ correlations });
    const patch = (itemId: string, diff: string) => {
      const changes = [{ path: "a", kind: { type: "add" }, diff }];
      server.send({ method: "item/fileChange/patchUpdated", params: { threadId: "s", turnId: "t", itemId, changes } });
    };
    patch("i", "first");
    patch("oldest", "");
    ask(1, "item/fileChange/requestApproval");
    patch("i", "second");
    patch("newest", "");

    expect(correlations.getForRequest("s", 1)?.changes).toEqual([{ path: "a", kind: "add", diff: "second" }]);
    expect(correlations.getForRequest("s", "1")).toBeUndefined();
    expect(pump.getFileChanges("s", "t", "oldest")).toBeUndefined();
    endTurn("t");
    expect(pump.getFileChanges("s", "t", "i")).toBeUndefined();
  });
});

const hooks = { cwd: "/", hooks: [], warnings: [], errors: [] };
const unknown = { level: "degraded", fallback: "hooks/list could not be queried; hook support is best effort" };

test.each([
  [{ result: { data: [hooks] } }, { level: "native" }],
  [
    { result: { data: [hooks, { ...hooks, warnings: ["slow"] }] } },
    { level: "degraded", fallback: "configured hooks reported warnings or errors" },
  ],
  [{ result: { data: [{}] } }, unknown],
  [{ error: { code: -32601, message: "" } }, { level: "unsupported" }],
  ["silence" as const, unknown],
])("the hook probe reads %j", async (outcome, support) => {
  vi.useFakeTimers();
  const { server, pump } = connect();
  const probing = pump.bootstrapCapabilities();
  if (outcome === "silence") await vi.advanceTimersByTimeAsync(10_000);
  else server.answer("hooks/list", outcome);
  expect((await probing).capabilities).toMatchObject({ "hook.started": support, "session.fork": { level: "native" } });
});
