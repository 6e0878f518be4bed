import { codexExec, gatewayConfig, noRetries } from "../support/codex";
import { expect, test } from "../support/scenario";

interface Session {
  id: string;
  thread_name: string;
  cwd: string;
}

interface ActivityEvent {
  payload: { session_id: string };
}

test("what the real agent recorded is listed, shown, exported and explained", async ({ app, company, profile }) => {
  const { gatewayToken, models } = company.state.activeWorkspace;
  const route = "POST /v1/responses";
  profile.write(".codex/config.toml", gatewayConfig(company).replaceAll("company", "tarvel") + noRetries);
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
    { role: "assistant", text: company.state.modelAnswer, model: models[0], tokens: { input: 12, total: 20 } },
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
