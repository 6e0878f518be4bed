import { execFileSync } from "node:child_process";
import { existsSync, readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { assert, onTestFinished, vi } from "vitest";
import { AppServerClient } from "@/app-server/client";
import { type AppServer, startAppServer } from "@/app-server/launch/start";
import type { AgentEvent } from "@/app-server/protocol/messages";
import type { PendingRequest } from "@/app-server/protocol/requests";
import { ScriptedServer } from "@/app-server/scripted-server.test-support";
import { agentPath, offlineEnv } from "../../dev/agent";
import { gatewayPath } from "../../dev/company/addresses";
import type { Company } from "../../dev/company/company";
import { gatewayConfig } from "../support/codex";
import type { Headless } from "../support/headless";
import { repositoryRoot } from "../support/programs";
import { expect, test } from "../support/scenario";

const RESPONSES = `POST ${gatewayPath}/responses`;

/** Runs the page's real bridge in this process, with `app` as its host. */
function bridgeTo(app: Headless): void {
  const webview = {
    postMessage: (text: string) => app.send(JSON.parse(text)),
    addEventListener: (_type: string, listener: (event: object) => void) => app.onLine((data) => listener({ data })),
  };
  vi.stubGlobal("window", { chrome: { webview } });
  onTestFinished(() => void vi.unstubAllGlobals());
  new Function(readFileSync(join(repositoryRoot, "src/host/bridge.js"), "utf8"))();
}

/** An MCP server that is configured and gone, which the agent reports on at the start of every thread. */
const goneServer = `
[mcp_servers.wiki]
command = "C:\\\\Tools\\\\wiki-mcp.exe"
`;

/** The page's app server, led to the company's gateway by a managed block. */
async function startAgent(app: Headless, company: Company): Promise<AppServer & { events: AgentEvent[] }> {
  bridgeTo(app);
  const server = await startAppServer(`# >>> tarvel managed (top) >>>\n${gatewayConfig(company)}${goneServer}`);
  const events: AgentEvent[] = [];
  server.pump.subscribe((message) => message.type === "event" && events.push(message.event));
  return { ...server, events };
}

/** Of all that the agent said, only what it deprecates is news, once each. */
function expectOnlyDeprecations(client: AppServerClient): void {
  const warnings = client.getWarnings();
  expect(warnings).toEqual([...new Set(warnings)].filter((text) => text.includes(" is deprecated ")));
  expect(client.isReady()).toBe(true);
}

test("a conversation with the real agent, from its first prompt to a fork", async ({ startApp, company, profile }) => {
  const app = startApp({ env: offlineEnv });
  const { client, pump, home, events } = await startAgent(app, company);
  /** Whether the agent has said so much, as its output reached the page. */
  const hasSaid = (text: string) => app.lines.some((line) => JSON.stringify(line).includes(text));
  expect(pump.getCapabilities().capabilities["hooks.list"]).toEqual({ level: "native" });
  const { sessionId } = await pump.perform({ type: "session.new", cwd: profile.home });
  const prompt = (content: string) => pump.perform({ type: "session.prompt", sessionId, content });
  const texts = (id = sessionId) => pump.getTranscript(id).map(({ text }) => text);

  /** Prompts, and gives the turn while the gateway still holds its answer back. */
  const startSlowTurn = async (content: string) => {
    const earlier = events.length;
    const stall = company.faults.stall(RESPONSES, { once: true });
    const completion = prompt(content);
    await stall.arrived;
    const started = await vi.waitUntil(() => events.slice(earlier).find(({ type }) => type === "turn.started"));
    assert(started.type === "turn.started");
    return { turnId: started.turnId, completion, release: stall.release };
  };

  // The answer grows in the store word by word.
  const growth: unknown[] = [];
  const unsubscribe = pump.transcript.subscribe(sessionId, () => growth.push(texts().at(-1)));
  company.state.scriptedAnswers.push("one two three");
  expect(await prompt("count")).toMatchObject({ sessionId, status: "completed" });
  expect(growth).toEqual(["count", "one ", "one two ", "one two three", "one two three"]);
  unsubscribe();

  company.state.scriptedAnswers.push("four", "vier");
  const steered = await startSlowTurn("go on");
  const steer = { type: "session.steer", sessionId, turnId: steered.turnId, content: "in German" } as const;
  expect(await pump.perform(steer)).toEqual({ type: "session.accepted", turnId: steered.turnId });
  steered.release();
  expect(await steered.completion).toMatchObject({ status: "completed" });
  expect(JSON.stringify(company.requestsTo(RESPONSES).at(-1)?.json.input)).toContain("in German");
  // Newer agents drop the answer that the steer cut short, and ask again.
  expect(texts().slice(2, 4)).toEqual(["go on", "in German"]);
  expect(texts().at(-1)).toBe("vier");

  const interrupted = await startSlowTurn("never mind");
  const cancelled = await pump.perform({ type: "session.cancel", sessionId, turnId: interrupted.turnId });
  expect(cancelled.status).toBe("interrupted");
  expect(await interrupted.completion).toEqual(cancelled);

  expect(await pump.perform({ type: "session.list" })).toMatchObject({ sessionIds: [sessionId] });

  // The agent stores a steer in a place of its own among the answers, so only the rows are sure to be the same.
  const live = texts().toSorted();
  pump.transcript.clear();
  await pump.perform({ type: "session.load", sessionId });
  expect(texts().toSorted()).toEqual(live);
  const history = texts();

  const fork = await pump.perform({ type: "session.fork", sessionId });
  expect(fork.sessionId).not.toBe(sessionId);
  expect(texts(fork.sessionId)).toEqual(history);

  await expect(pump.perform({ type: "session.rollback", sessionId, turns: 1 })).rejects.toMatchObject({
    name: "CodexRpcError",
    code: -32600,
    message: expect.stringContaining("thread/rollback"),
  });
  expect(texts()).toEqual(history);

  // The model thinks aloud, and the threads are renamed and archived, with nothing unknown to the page.
  company.state.scriptedAnswers.push([
    { type: "reasoning", id: "rs_1", summary: [{ type: "summary_text", text: "Five follows four." }], content: [] },
    { type: "message", role: "assistant", id: "msg_five", content: [{ type: "output_text", text: "five" }] },
  ]);
  expect(await prompt("and then?")).toMatchObject({ status: "completed" });
  expect(events).toContainEqual(expect.objectContaining({ type: "thought.delta", delta: "Five follows four." }));
  await client.request("thread/name/set", { threadId: sessionId, name: "Counting" });
  await client.request("thread/archive", { threadId: fork.sessionId });
  await vi.waitUntil(() => ["summaryPartAdded", "thread/name/updated", "thread/archived"].every(hasSaid));

  // Of all else that the agent said over six turns and two threads, only its deprecations were news.
  expect(client.getWarnings()).toContainEqual(expect.stringMatching(/^Full-history hydration is deprecated/));
  expectOnlyDeprecations(client);

  expect(home.path).toMatch(new RegExp(`^${profile.env.TMPDIR}/.*wx$`));
  expect(readdirSync(home.path)).toContain("sessions");
  expect(profile.exists(".codex/sessions")).toBe(false);
  await pump.close();
});

test("every notification that the agent's own schema lists is understood or quietly taken", async ({ profile }) => {
  const folder = profile.path("schema");
  const env = { ...profile.env, ...offlineEnv };
  execFileSync(agentPath, ["app-server", "generate-json-schema", "--experimental", "--out", folder], { env });
  const schema = JSON.parse(readFileSync(join(folder, "ServerNotification.json"), "utf8"));
  const methods: string[] = schema.oneOf.map((variant: { properties: { method: { enum: string[] } } }) => {
    return variant.properties.method.enum[0];
  });
  expect(methods).toContain("thread/name/updated");

  const server = new ScriptedServer();
  const unknown: unknown[] = [];
  new AppServerClient({
    transport: server.transport,
    onInbound: (message) => message.type === "event" && message.event.type === "warning" && unknown.push(message.event),
  });
  for (const method of methods) server.send({ method, params: {} });
  expect(unknown.filter((warning) => JSON.stringify(warning).includes("unsupported notification"))).toEqual([]);
});

test("each approval choice of the agent is offered as itself, and the one that adds a rule adds it", async ({
  startApp,
  company,
  profile,
}) => {
  const { client, pump, home, events } = await startAgent(startApp({ env: offlineEnv }), company);
  const pending: PendingRequest[] = [];
  pump.subscribe((message) => message.type === "request.pending" && pending.push(message.request));
  const started = await client.request("thread/start", { cwd: profile.home, approvalPolicy: "on-request" });
  const threadId = (started as { thread: { id: string } }).thread.id;

  const command = {
    cmd: "touch made-by-agent",
    sandbox_permissions: "require_escalated",
    justification: "It writes a file.",
    prefix_rule: ["touch"],
  };
  const call = { type: "function_call", name: "exec_command", call_id: "call_1", arguments: JSON.stringify(command) };
  company.state.scriptedAnswers.push([call], "Made.");
  await client.request("turn/start", { threadId, input: [{ type: "text", text: "Make a file" }] });

  const request = await vi.waitUntil(() => pending[0], { timeout: 10_000 });
  const choices = request.availableDecisions ?? [];
  expect(new Set(choices.map((choice) => JSON.stringify(choice))).size).toBe(choices.length);
  const addingRule = { decision: "allow_once", executionPolicyAmendment: ["touch"] } as const;
  expect(choices).toContainEqual({ decision: "allow_once" });
  expect(choices).toContainEqual(addingRule);

  await pump.respond({ requestId: request.id, ...addingRule });
  await vi.waitUntil(() => events.some((event) => event.type === "turn.completed"), { timeout: 10_000 });
  expect(existsSync(profile.path("made-by-agent"))).toBe(true);
  expect(readFileSync(join(home.path, "rules/default.rules"), "utf8")).toContain('["touch"]');
  expectOnlyDeprecations(client);
  await pump.close();
});
