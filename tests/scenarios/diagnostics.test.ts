import type { Company } from "../../dev/company/company";
import { freePort } from "../support/free-port";
import type { Headless } from "../support/headless";
import { describe, expect, test } from "../support/scenario";
import { applyConfig } from "../support/sync";

interface Step {
  step: string;
  ok: boolean;
  http_status: number | null;
  detail: string;
}

const configRoute = "GET /api/v1/me/config";
const modelsRoute = "GET /v1/models";
const responsesRoute = "POST /v1/responses";
const model = "gpt-5.6-terra";

const managedConfig = `model = "${model}"
model_reasoning_effort = "low"
# >>> tarvel managed (provider) >>>
[model_providers.tarvel]
wire_api = "responses"
# <<< tarvel managed (provider) <<<
`;

function selftest(app: Headless, company: Company, lang = "en"): Promise<Step[]> {
  return app.invokeForEvent("gateway_selftest", { adminUrl: company.url, lang }, "selftest-done");
}

function testModel(app: Headless, company: Company, name = model): Promise<unknown> {
  return app.invokeForEvent("test_model", { adminUrl: company.url, model: name }, "model-test-done");
}

function report(app: Headless, company: Company, lang = "en"): Promise<string> {
  return app.invokeForEvent("diagnostic_bundle", { adminUrl: company.url, lang }, "diagnostic-bundle-done");
}

describe("the self-test", () => {
  test("passes in both languages, after a refresh, and at the first event of the stream", async ({
    signedIn: app,
    company,
    profile,
  }) => {
    profile.write(".codex/config.toml", managedConfig);
    company.expireAccessTokens();
    company.faults.stall(responsesRoute, { at: "mid-body" });

    const workspace = company.state.activeWorkspace.id;
    expect((await selftest(app, company)).map(Object.values)).toEqual([
      ["Login state (keychain access token)", true, null, "Found access token"],
      [
        `Fetch config ${configRoute}`,
        true,
        200,
        `workspace_id ${workspace} · base_url ${company.gatewayUrl} · 3 models`,
      ],
      [
        "Codex config written (config.toml)",
        true,
        null,
        `has tarvel provider block · wire_api responses ✓ · ${profile.path(".codex/config.toml")}`,
      ],
      ["Gateway token validity GET /models", true, 200, "Gateway token valid, /models reachable ✓"],
      [
        `Model test POST /responses (${model} · effort low)`,
        true,
        200,
        expect.stringMatching(/^ok · \d+ms · provider stand-in · id resp_/),
      ],
    ]);
    expect(company.requestsTo(responsesRoute)).toMatchObject([
      {
        headers: { accept: "text/event-stream" },
        body:
          '{"input":[{"content":[{"text":"ping","type":"input_text"}],"role":"user"}],"max_output_tokens":32,' +
          `"model":"${model}","reasoning":{"effort":"low"},"stream":true}`,
      },
    ]);

    expect((await selftest(app, company, "EN")).at(-1)).toMatchObject({
      step: `模型实测 POST /responses（${model} · 推理 low）`,
      detail: expect.stringMatching(/^通过 · /),
    });
  });

  test("ends early without a sign-in or a configuration", async ({ app, company }) => {
    expect(await selftest(app, company)).toMatchObject([{ ok: false, http_status: null }]);
    await app.signIn(company);
    const expectSecond = async (http_status: number | null, detail: RegExp) =>
      expect(await selftest(app, company)).toMatchObject([
        { ok: true },
        { ok: false, http_status, detail: expect.stringMatching(detail) },
      ]);

    company.faults.fail(configRoute, 500, { once: true, body: "x".repeat(500) });
    await expectSecond(500, /^x{400}…\(截断\)$/);
    company.faults.answer(configRoute, '{"data":{"token":"unknown-so-far"', { once: true });
    await expectSecond(200, /^Parse failed: .*\nraw: {"data":{"token":"<redacted>"$/);
    company.faults.drop(configRoute, { once: true, at: "start" });
    await expectSecond(null, /^Network\/DNS error: /);
    const refusal = company.faults.fail(configRoute, 401);
    await expectSecond(null, /^Still failed after refresh: .*401/);
    refusal.release();
    company.revokeSessions();
    await expectSecond(401, /^access expired and refresh failed: /);
  });

  test("explains what the gateway does wrong", async ({ signedIn: app, company }) => {
    company.faults.fail(modelsRoute, 401, { body: "INVALID TOKEN" });
    company.faults.fail(responsesRoute, 503, { once: true, body: { error: { message: "No available channel" } } });
    expect((await selftest(app, company)).slice(2)).toMatchObject([
      { ok: false, detail: expect.stringMatching(/^Failed to read .*config\.toml: /) },
      {
        ok: false,
        http_status: 401,
        detail: expect.stringMatching(/^Hint: the configured token.*\nraw: INVALID TOKEN$/),
      },
      { ok: false, http_status: 503, detail: expect.stringMatching(/^Hint: the gateway doesn't recognize/) },
    ]);

    const tooLate = `: ${"x".repeat(65_536)}\n\ndata: {"type":"response.created"}\n\n`;
    company.faults.answer(responsesRoute, tooLate, { once: true });
    expect((await selftest(app, company)).at(-1)?.detail).toContain("流式响应中未收到有效 SSE 事件");

    company.state.activeWorkspace.models = [];
    expect((await selftest(app, company)).at(-1)?.detail).toBe("No models available in config, skipped");
  });

  test("sends nothing to the gateway through a proxy that Codex cannot use", async ({ startApp, company }) => {
    company.state.activeWorkspace.gatewayUrl = "https://gateway.invalid/v1";
    const app = startApp({ env: { ALL_PROXY: company.url, HTTPS_PROXY: "socks5://u:p@127.0.0.1:9" } });
    await app.signIn(company);
    const detail = expect.stringMatching(/^Proxy configuration error: HTTPS_PROXY is malformed or uses an unsupported/);
    expect((await selftest(app, company)).slice(3)).toMatchObject([{ detail }, { detail }]);
  });
});

describe("the model test", () => {
  test("tries each effort, and leads with the first that passes", async ({ signedIn: app, company }) => {
    company.state.activeWorkspace.reasoningLevels = { "gpt-5-6-terra": ["low", "high"] };
    company.faults.fail(responsesRoute, 400, { once: true, body: { error: "too low" } });

    expect(await testModel(app, company)).toMatchObject({
      model,
      ok: true,
      error: null,
      result: { ok: true, provider: "stand-in" },
      efforts: [
        { effort: "low", result: { ok: false, http_status: 400, upstream_error: "too low" } },
        { effort: "high", result: { ok: true, http_status: 200 } },
      ],
    });
    expect(company.requestsTo(responsesRoute).map(({ json }) => json)).toMatchObject(
      ["low", "high"].map((effort) => ({ model, reasoning: { effort }, stream: false })),
    );
    expect(await app.invoke("activity_log")).toMatchObject([
      { type: "model.test", summary: `模型测试 · ${model}`, status: "ok", payload: { efforts: [{ ok: false }, {}] } },
    ]);
  });

  test("fails when the answer breaks off, or there is no gateway", async ({ signedIn: app, company }) => {
    company.state.activeWorkspace.reasoningLevels = {};
    company.faults.drop(responsesRoute);
    expect(await testModel(app, company)).toMatchObject({
      ok: false,
      efforts: [],
      result: { http_status: 200, upstream_error: expect.stringMatching(/^网络错误: /) },
    });
    expect(company.requestsTo(responsesRoute)[0]?.json).not.toHaveProperty("reasoning");

    company.state.activeWorkspace.gatewayUrl = "chatgpt-native";
    expect(await testModel(app, company)).toMatchObject({
      ok: false,
      result: null,
      error: expect.stringMatching(/^chatgpt-native 登录模式/),
    });
  });

  test("asks nobody in the acceptance mode", async ({ startApp, company, profile }) => {
    const app = startApp({ env: { TARVEL_MODELS_INTERACTION_MODE: "control" } });
    expect(await testModel(app, company)).toMatchObject({
      ok: true,
      result: { latency_ms: 260, provider: "fixture", response_id: "fixture-gpt-5-6-terra" },
    });
    expect(company.requestsTo(configRoute)).toEqual([]);
    expect(profile.read("tarvel/controlled-ui/models-interaction-v1.jsonl")).toContain("probe-command-returned");
  });
});

describe("the report", () => {
  test("has every section, in both languages", async ({ app, company, profile }) => {
    expect(await report(app, company, "zh")).toMatch(
      new RegExp(
        [
          "^== 系统与客户端 ==\nOS: windows .+ \\(x86_64\\)\ntarvel: v.+\ncodex: .+\ndeviceId: .+",
          "activeWorkspaceId: server-default\n",
          "== tarvel 配置（config.toml） ==\n读取 config.toml 失败\n",
          "== 本地网络环境 ==\n系统代理: .+\n(DNS 127.0.0.1: 127.0.0.1\n){2}(直连 127.0.0.1: 不?可达.+\n){2}证书颁发者: .+\n",
          "== 最近错误（本地） ==\n（无记录）\n",
          "== 连接自检 ==\nFAIL 登录态（keychain access token）: 未找到 .+\n$",
        ].join("\n"),
      ),
    );

    const failure = (ts: number) => ({ id: "", ts: `${ts}`, type: "x", summary: "s", status: "failed", payload: {} });
    const events = [...[3, 1, 6, 2, 5, 4].map(failure), { ...failure(7), status: "ok" }];
    profile.write(".codex/tarvel-activity.jsonl", events.map((event) => `${JSON.stringify(event)}\n`).join(""));
    await app.signIn(company);
    const english = await report(app, company);
    expect(english).toContain("== Recent errors (local) ==\n[6] x s\n[5] x s\n[4] x s\n[3] x s\n[2] x s\n\n");
    expect(english).toContain("\nOK   Gateway token validity GET /models [HTTP 200]: Gateway token valid");
  });
});

test("all three work through a proxy, and give no secret away", async ({ startApp, company, profile }) => {
  const workspace = company.state.activeWorkspace;
  // Only the proxy knows this host.
  workspace.gatewayUrl = "http://gateway.invalid/v1";
  workspace.reasoningLevels = { [model]: ["low"] };
  profile.write(
    ".codex/config.toml",
    `model_providers.mine = { experimental_bearer_token = "planted" }
${managedConfig}  base_url = "https://me:planted@gateway.invalid/v1?key=planted"
  experimental_bearer_token = "planted-earlier"
`,
  );
  profile.windows.setRegistryValue("ProxyServer", "REG_SZ", "me:planted@proxy:80");
  profile.windows.setRegistryValue("AutoConfigURL", "REG_SZ", "http://proxy/a.pac?key=planted");
  const app = startApp({ env: { HTTP_PROXY: company.url.replace("://", "://me:planted@") } });
  const { access } = await app.signIn(company);

  expect((await selftest(app, company)).filter(({ ok }) => ok)).toHaveLength(5);
  expect(await testModel(app, company)).toMatchObject({ ok: true });
  const proxyLogin = `Basic ${btoa("me:planted")}`;
  expect(company.requestsTo("/v1/*").map(({ headers }) => headers["proxy-authorization"])).toEqual(
    Array(3).fill(proxyLogin),
  );

  const message = `${workspace.gatewayToken}, Bearer planted, https://me:planted@upstream/?key=planted`;
  company.faults.fail("/v1/*", 401, { body: { error: { message }, token: "planted" } });
  await testModel(app, company);
  await selftest(app, company);
  const text = await report(app, company);
  expect(text).toContain('base_url = "https://gateway.invalid/v1"\nexperimental_bearer_token = [redacted]\n\n');
  expect(text).toContain(`env HTTP_PROXY: ${company.url.replace("://", "://***@")}\n`);
  expect(text).toContain("ProxyServer REG_SZ ***@proxy:80; AutoConfigURL REG_SZ http://proxy/a.pac\n");
  company.faults.fail(configRoute, 500, { body: `no use for ${access} or planted-earlier` });
  await selftest(app, company);
  await app.invoke("export_activity_audit");

  const everything = JSON.stringify(app.lines) + app.stderr + profile.read(".codex/tarvel-activity.jsonl");
  for (const secret of ["planted", workspace.gatewayToken, access]) expect(everything).not.toContain(secret);
});

test("sign-in, sync, the model test and the self-test pass by a proxy that NO_PROXY leaves out", async ({
  startApp,
  company,
}) => {
  company.state.activeWorkspace.reasoningLevels = { [model]: ["low"] };
  const closed = `http://127.0.0.1:${await freePort()}`;
  const app = startApp({
    env: { HTTPS_PROXY: closed, HTTP_PROXY: closed, NO_PROXY: `intranet.invalid ${new URL(company.url).host}` },
  });
  await app.signIn(company);
  company.expireAccessTokens();
  await app.invokeWithResult("me_profile", { adminUrl: company.url });
  await app.invokeWithResult("list_workspaces", { adminUrl: company.url });
  await applyConfig(app, company);

  expect((await selftest(app, company)).filter(({ ok }) => !ok)).toEqual([]);
  expect(await testModel(app, company)).toMatchObject({ ok: true });
});
