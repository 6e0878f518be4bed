import type { Company } from "../../dev/company/company";
import { usageOf } from "../../dev/company/gateway";
import type { OutputItem } from "../../dev/company/state";
import { codexExec, gatewayConfig, noRetries } from "../support/codex";
import type { TestProfile } from "../support/profile";
import { expect, test } from "../support/scenario";

const route = "POST /v1/responses";

interface Session {
  id: string;
  thread_name: string;
  cwd: string;
}

interface ActivityEvent {
  type: string;
  payload: { session_id: string; http_status?: number };
}

interface TranscriptMessage {
  role: string;
  text: string;
  tokens?: { input: number; output: number; total: number };
}

/** Leads the agent to the company's gateway as the managed provider, and lets each planted failure end its turn. */
function configureAgent(profile: TestProfile, company: Company): void {
  profile.write(".codex/config.toml", gatewayConfig(company).replaceAll("company", "tarvel") + noRetries);
}

test("what the real agent recorded is listed, shown, exported and explained", async ({ app, company, profile }) => {
  const { gatewayToken, models } = company.state.activeWorkspace;
  configureAgent(profile, company);
  // The agent sends these rules and its environment ahead of the prompt, in the person's name.
  profile.write("AGENTS.md", "# Team rules\n\n- Answer in English.\n");

  await codexExec(profile, "Say hello");
  const message = `Invalid token ${gatewayToken} (api_key="planted"), request id: req-42`;
  company.faults.fail(route, 401, { once: true, body: { error: { message } } });
  await expect(codexExec(profile)).rejects.toThrow();
  // Neither of these names its status in the words that the agent records.
  company.faults.fail(route, 429, {
    once: true,
    body: { error: { message: "Slow down", code: "rate_limit_exceeded" } },
  });
  await expect(codexExec(profile)).rejects.toThrow("429 Too Many Requests");
  company.faults.fail(route, 500, { once: true, body: { error: { message: "The gateway is having a bad day" } } });
  await expect(codexExec(profile)).rejects.toThrow();
  company.faults.answer(route, 'data: {"type":"response.created","response":{}}\n\n');
  await expect(codexExec(profile)).rejects.toThrow();

  const sessions = await app.invoke<Session[]>("codex_sessions");
  const listed = (thread_name: string, message_count: number) => ({ thread_name, cwd: profile.home, message_count });
  expect(sessions).toMatchObject([...Array(4).fill(listed("hi", 1)), listed("Say hello", 2)]);
  const id = sessions[4]?.id;

  expect(await app.invoke<object[]>("codex_session_transcript", { id })).toMatchObject([
    { role: "user", text: "Say hello" },
    { role: "assistant", text: company.state.modelAnswer, model: models[0], tokens: { output: 8 } },
  ]);
  const markdown = await app.invoke<string>("export_session_markdown", { id });
  expect(markdown).toMatch(/^# Say hello\n\n/);
  expect(markdown).not.toContain("Team rules");
  expect(markdown).toContain("- **消息数 / Messages**: 2\n");
  expect(markdown).toContain(`Z\n\n${company.state.modelAnswer}\n\n---\n\n`);

  const events = await app.invoke<ActivityEvent[]>("activity_log");
  expect(events.map(({ payload }) => payload.session_id)).toEqual(sessions.map((session) => session.id));
  expect(events).toMatchObject([
    { type: "llm.error", payload: { failure_stage: "sse_stream", failure_reason: "stream_disconnected" } },
    { type: "llm.error", payload: { http_status: 500, failure_stage: "http_response", failure_reason: "http_error" } },
    { type: "llm.error", payload: { http_status: 429, failure_stage: "http_response", failure_reason: "http_error" } },
    {
      type: "llm.error",
      payload: { http_status: 401, failure_stage: "http_response", gateway_request_id: "req-42" },
    },
    {
      type: "llm.message",
      payload: { endpoint: company.gatewayUrl, config_source: "managed_config", duration_ms: expect.any(Number) },
    },
  ]);

  await app.invoke("record_client_error", { message: "fetch https://u:planted@host/a?key=planted: Bearer planted" });
  const audit = await app.invoke<string>("export_activity_audit");
  expect(JSON.parse(audit).event_count).toBe(6);
  for (const text of [audit, profile.read(".codex/tarvel-activity.jsonl")]) {
    expect(text).not.toContain("planted");
    expect(text).not.toContain(gatewayToken);
  }

  // The agent has created its database, but distils no memories from sessions as short as these.
  expect(await app.invoke("codex_memories")).toEqual([]);
});

/** A picture of four by four red pixels. */
const redPicture = Buffer.from(
  "iVBORw0KGgoAAAANSUhEUgAAAAQAAAAECAIAAAAmkwkpAAAAEElEQVR4nGP4z8AARwzEcQCukw/x0F8jngAAAABJRU5ErkJggg==",
  "base64",
);

const toolCall = (step: number): OutputItem => ({
  type: "function_call",
  name: "look_closer",
  call_id: `call_${step}`,
  arguments: "{}",
});

test("a prompt with an image and turns that open with tool calls are shown as the person and the model had them", async ({
  app,
  company,
  profile,
}) => {
  configureAgent(profile, company);
  profile.write("red.png", redPicture);
  const prompt = "Which colour does this little picture show? Say it in one word";

  company.state.scriptedAnswers.push("Red.", [toolCall(1)], "Still red.");
  expect(await codexExec(profile, prompt, "-i", "red.png")).toBe("Red.");
  expect(await codexExec(profile, "resume", "--last", "Look again")).toBe("Still red.");

  const [session] = await app.invoke<Session[]>("codex_sessions");
  expect(session?.thread_name).toBe("Which colour does this little picture show? Say");
  const counted = company.requestsTo(route).map((request) => ({ input: usageOf(request).input_tokens }));
  expect(counted).toHaveLength(3);
  const transcript = await app.invoke<TranscriptMessage[]>("codex_session_transcript", { id: session?.id });
  expect(transcript).toMatchObject([
    { role: "user", text: `[Image #1]\n${prompt}` },
    { role: "assistant", text: "Red.", tokens: counted[0] },
    { role: "user", text: "Look again" },
    { role: "assistant", text: "Still red.", tokens: counted[2] },
  ]);

  const markdown = await app.invoke<string>("export_session_markdown", { id: session?.id });
  expect(markdown).toContain(`\n\n[Image #1]\n${prompt}\n\n`);
  expect(markdown).not.toContain("red.png");
  expect(markdown).not.toContain("<image");
});

test("a failure after more steps than the activity view holds is shown", async ({ app, company, profile }) => {
  const steps = 205;
  configureAgent(profile, company);
  for (let step = 1; step <= steps; step++) {
    const words = { type: "message", role: "assistant", content: [{ type: "output_text", text: `Step ${step}.` }] };
    company.state.scriptedAnswers.push([{ ...words, id: `msg_${step}` }, toolCall(step)]);
  }
  company.faults.fail(route, 429, { once: true, after: steps, body: { error: { message: "Slow down" } } });
  await expect(codexExec(profile, "Take many small steps")).rejects.toThrow();
  expect(company.requestsTo(route)).toHaveLength(steps + 1);

  const events = await app.invoke<ActivityEvent[]>("activity_log");
  expect(events).toHaveLength(200);
  expect(events[0]).toMatchObject({ type: "llm.error", payload: { http_status: 429 } });
  expect(events.filter(({ type }) => type === "llm.message")).toHaveLength(199);
}, 120_000);
