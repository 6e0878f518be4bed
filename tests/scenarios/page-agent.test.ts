import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { assert, onTestFinished, vi } from "vitest";
import { type AppServer, startAppServer } from "@/app-server/launch/start";
import type { AgentEvent } from "@/app-server/protocol/messages";
import { offlineEnv } from "../../dev/agent";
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

test("a conversation with the real agent, from its first prompt to a fork", async ({ startApp, company, profile }) => {
  const { client, pump, home, events } = await startAgent(startApp({ env: offlineEnv }), company);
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

  // Of all else that the agent said over five turns and two threads, only what it deprecates is news, once each.
  const warnings = client.getWarnings();
  expect(warnings).toContainEqual(expect.stringMatching(/^Full-history hydration is deprecated/));
  expect(warnings).toEqual([...new Set(warnings)].filter((text) => text.includes(" is deprecated ")));
  expect(client.isReady()).toBe(true);

  expect(home.path).toMatch(new RegExp(`^${profile.env.TMPDIR}/.*wx$`));
  expect(readdirSync(home.path)).toContain("sessions");
  expect(profile.exists(".codex/sessions")).toBe(false);
  await pump.close();
});
