import { afterEach, describe, expect, test, vi } from "vitest";
import { AppServerClient } from "./client";
import type { InboundMessage } from "./protocol/messages";
import { ScriptedServer } from "./scripted-server.test-support";

function connect() {
  const server = new ScriptedServer();
  const inbound: InboundMessage[] = [];
  const client = new AppServerClient({ transport: server.transport, onInbound: (message) => inbound.push(message) });
  return { server, client, inbound };
}

afterEach(() => void vi.useRealTimers());

describe("the handshake", () => {
  test("sends initialize, and initialized once that is answered", async () => {
    const { server, client } = connect();
    const starting = client.start();
    expect(server.received).toEqual([
      {
        jsonrpc: "2.0",
        id: 1,
        method: "initialize",
        params: {
          clientInfo: { name: "tarvel", title: "tarvel embedded agent", version: "0.7.1" },
          capabilities: { experimentalApi: false, requestAttestation: false },
        },
      },
    ]);

    server.answer("initialize", { result: { userAgent: "codex" } });
    expect(await starting).toEqual({ response: { userAgent: "codex" }, warnings: [], ready: true });
    expect(server.received[1]).toEqual({ jsonrpc: "2.0", method: "initialized" });
    await expect(client.start()).rejects.toMatchObject({ code: "CODEX_ALREADY_STARTED" });
  });

  test("leaves the client unready after a warning", async () => {
    const { server, client } = connect();
    const starting = client.start();
    server.stdout.emit("Loading…\n");
    server.answer("initialize", { result: {} });
    expect(await starting).toMatchObject({ warnings: ["app-server emitted invalid JSON"], ready: false });
    expect(client.isReady()).toBe(false);
  });
});

/** What the agent sends about a thread and one prompt in it, as recorded, cut to a few members. */
function agentNotifications(threadId: string, turnId: string) {
  const thread = { threadId, turnId };
  const userMessage = { type: "userMessage", id: `${turnId}-u`, content: [{ type: "text", text: "hi" }] };
  const answer = { type: "agentMessage", id: `${turnId}-a`, text: "Hello" };
  return [
    ["remoteControl/status/changed", { status: "disabled", serverName: "vm", environmentId: null }],
    ["thread/started", { thread: { id: threadId, preview: "", ephemeral: false } }],
    [
      "deprecationNotice",
      { summary: "`[features].web_search_request` is deprecated", details: "Set `web_search` at the top level." },
    ],
    ["mcpServer/startupStatus/updated", { threadId, name: "broken", status: "failed", error: "No such file" }],
    ["thread/status/changed", { threadId, status: { type: "active", activeFlags: [] } }],
    ["turn/started", { threadId, turn: { id: turnId, items: [], status: "inProgress", error: null } }],
    ["item/started", { ...thread, item: userMessage }],
    ["item/completed", { ...thread, item: userMessage }],
    ["item/started", { ...thread, item: { ...answer, text: "" } }],
    ["item/agentMessage/delta", { ...thread, itemId: answer.id, delta: "Hello" }],
    ["item/completed", { ...thread, item: answer }],
    ["item/completed", { ...thread, item: { type: "reasoning", id: `${turnId}-r`, summary: [], content: [] } }],
    ["account/rateLimits/updated", { rateLimits: { limitId: "codex", primary: null, secondary: null } }],
    ["thread/goal/cleared", { threadId }],
    ["turn/completed", { threadId, turn: { id: turnId, items: [answer], status: "completed", error: null } }],
    ["thread/status/changed", { threadId, status: { type: "idle" } }],
  ] as const;
}

test("stays ready over the turns of several threads, and notes the agent's deprecation once", async () => {
  const { server, client, inbound } = connect();
  const starting = client.start();
  server.answer("initialize", { result: {} });
  await starting;
  const turns = [
    ["a", "1"],
    ["a", "2"],
    ["b", "3"],
  ] as const;
  for (const [threadId, turnId] of turns) {
    for (const [method, params] of agentNotifications(threadId, turnId)) server.send({ method, params });
  }

  expect(client.getWarnings()).toEqual(["`[features].web_search_request` is deprecated"]);
  expect(client.isReady()).toBe(true);
  const events = inbound.flatMap((message) => (message.type === "event" ? [message.event.type] : []));
  expect(events.filter((type) => type === "warning")).toHaveLength(1);
  expect(events.filter((type) => type === "message.committed")).toHaveLength(3);
});

describe("reading", () => {
  test("frames lines however the output is cut, and matches answers by the type and value of their id", async () => {
    const { server, client } = connect();
    const answers = Promise.all([client.request("a"), client.request("b"), client.request("c")]);
    server.stdout.emit(
      '{"id":"1","result":"wrong"}\n  \n\n{"id":3,"result":"c"}\n{"id":2,"result":null,"error":null}\r',
    );
    for (const piece of ['\n{"id":1,', '"result"', ':"a"}\n']) server.stdout.emit(piece);
    expect(await answers).toEqual(["a", null, "c"]);
    expect(client.getWarnings()).toEqual([]);
  });

  test.each([
    ["{oops", "app-server emitted invalid JSON", "{oops"],
    ["[1]", "app-server emitted a non-object JSON message", "[1]"],
    ['{"method":"x","params":[]}', "app-server emitted a malformed protocol message", '{"method":"x","params":[]}'],
    ['{"method":"toString","params":{}}', "app-server emitted an unsupported notification", "toString"],
    ['{"method":"turn/started","params":{}}', "app-server emitted an invalid supported payload", expect.any(String)],
    [
      '{"method":"thread/reverted","params":{"threadId":1}}',
      "app-server emitted an invalid supported payload",
      "thread/reverted requires a string threadId",
    ],
  ])("warns about %s and reads on", async (line, message, details) => {
    const { server, client, inbound } = connect();
    const answer = client.request("a");
    server.stdout.emit(`${line}\n{"method":"item/plan/delta","params":{}}\n{"id":1,"result":"fine"}\n`);
    expect(inbound).toEqual([{ type: "event", event: { type: "warning", message, details } }]);
    expect(await answer).toBe("fine");
    expect(server.received).toHaveLength(1);
  });

  test.each([
    ["an unknown method", "attestation/generate", {}, -32601],
    ["an elicitation by address", "mcpServer/elicitation/request", { mode: "url" }, -32601],
    ["questions that are missing", "item/tool/requestUserInput", {}, -32602],
    ["no parameters", "item/tool/requestUserInput", undefined, -32602],
  ])("refuses a request with %s, so that the server does not wait", (_name, method, params, code) => {
    const { server, client } = connect();
    server.send({ id: "r", method, params });
    expect(server.received).toMatchObject([{ id: "r", error: { code } }]);
    expect(client.getWarnings()).toHaveLength(1);
  });

  test("calls later listeners when one throws", () => {
    const { server, client } = connect();
    const later = vi.fn();
    client.subscribe(() => JSON.parse("{"));
    client.subscribe(later);
    server.send({ method: "warning", params: { message: "careful" } });
    expect(later).toHaveBeenCalledOnce();
  });
});

describe("a request fails", () => {
  test("with the server's error, or the transport's", async () => {
    const { server, client } = connect();
    const refused = client.request("thread/rollback");
    server.answer("thread/rollback", { error: { code: -32600, message: "no", data: [1] } });
    await expect(refused).rejects.toMatchObject({ code: -32600, message: "no", method: "thread/rollback", data: [1] });

    vi.spyOn(server.transport, "write").mockRejectedValue("broken pipe");
    await expect(client.request("a")).rejects.toBe("broken pipe");
  });

  test("at its time limit, if it has one, and a late answer is dropped", async () => {
    vi.useFakeTimers();
    const { server, client } = connect();
    const limited = client.request("hooks/list", {}, 10_000).catch((error) => error);
    const unlimited = client.request("thread/list");
    await vi.advanceTimersByTimeAsync(3_600_000);
    server.answer("hooks/list", { result: "late" });
    server.answer("thread/list", { result: "late" });

    expect(await limited).toMatchObject({
      code: "CODEX_REQUEST_TIMEOUT",
      message: "hooks/list did not respond within 10000ms",
    });
    expect(await unlimited).toBe("late");
    expect(client.getWarnings()).toEqual([]);
  });
});

test("an answer with a bad id, or that JSON cannot carry, is not written", async () => {
  const { server, client } = connect();
  await expect(client.respond(Number.NaN, {})).rejects.toMatchObject({ code: "CODEX_INVALID_RESPONSE_ID" });
  await expect(client.respond(1, 1n)).rejects.toMatchObject({ code: "CODEX_INVALID_RESPONSE" });
  expect(server.received).toEqual([]);
});

test.each<[string, string, (connection: ReturnType<typeof connect>) => unknown]>([
  ["CODEX_PROCESS_EXITED", "app-server exited (code=0, signal=null)", ({ server }) => server.exit.emit(0, null)],
  ["CODEX_PROCESS_ERROR", "read failed", ({ server }) => server.error.emit("read failed")],
  ["CODEX_CLOSED", "app-server client closed", ({ client }) => client.close()],
])("%s fails what is pending and whatever follows", async (code, message, end) => {
  const connection = connect();
  const { server, client, inbound } = connection;
  const [early, late] = [vi.fn(), vi.fn()];
  client.subscribeTermination(early);
  const pending = [client.start(), client.request("a")];

  end(connection);
  server.exit.emit(null, 9);
  server.stdout.emit("rubbish\n");
  client.subscribeTermination(late);

  const outcomes = await Promise.allSettled([...pending, client.start(), client.request("b"), client.respond(1, {})]);
  expect(outcomes).toMatchObject(Array(5).fill({ reason: { code, message } }));
  expect([early.mock.calls, late.mock.calls]).toMatchObject([[[{ code }]], [[{ code }]]]);
  expect(inbound).toEqual([]);
  expect(server.isKilled).toBe(code === "CODEX_CLOSED");
});
