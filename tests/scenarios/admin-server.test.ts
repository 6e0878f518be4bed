import type { Headless } from "../support/headless";
import type { Hold } from "../support/profile";
import { describe, expect, test } from "../support/scenario";

type Call = (app: Headless, adminUrl: string) => Promise<unknown>;

const workspaceId = "22222222-bbbb-4bbb-8bbb-222222222222";
const long =
  (cmd: string): Call =>
  (app, adminUrl) =>
    app.invokeWithResult(cmd, { adminUrl });
const select: Call = (app, adminUrl) => app.invoke("select_workspace", { adminUrl, workspaceId, remember: true });
const consoleLink: Call = (app, adminUrl) => app.invoke("console_auth_url", { adminUrl, next: '/a"b' });
const quota: Call = (app, adminUrl) => app.invokeForEvent("org_quota_status", { adminUrl }, "org-quota-status");
const activeWorkspace = (app: Headless) => app.invoke("keychain_get", { key: "active_workspace" });

const clientHeaders = ["accept", "authorization", "content-length", "host", "user-agent"];
const json = ["content-type"];

/** `headers` are those beside the bearer token, and `error` is how the text of a final 401 begins. */
const endpoints: { route: string; call: Call; headers?: string[]; refreshes: boolean; error?: string }[] = [
  { route: "GET /api/v1/me", call: long("me_profile"), refreshes: true, error: "profile 请求失败: " },
  {
    route: "GET /api/v1/me/workspaces",
    call: long("list_workspaces"),
    refreshes: true,
    error: "拉取 workspaces 失败: ",
  },
  {
    route: "POST /api/v1/me/workspace/select",
    call: select,
    headers: json,
    refreshes: true,
    error: "选择工作区失败（refresh 后）: ",
  },
  {
    route: "POST /api/v1/me/console-auth-code",
    call: consoleLink,
    headers: json,
    refreshes: true,
    error: "生成 console 登录链接失败: ",
  },
  {
    route: "GET /api/v1/me/feedback-token",
    call: long("feedback_token"),
    refreshes: true,
    error: "feedback token 请求失败: ",
  },
  { route: "GET /api/v1/me/usage", call: quota, refreshes: true },
  { route: "GET /api/v1/me/policy", call: long("chatgpt_policy"), headers: ["x-device-id"], refreshes: false },
  { route: "POST /api/v1/me/version", call: long("report_version"), headers: json, refreshes: false, error: "" },
];

for (const { route, call, headers = [], refreshes, error } of endpoints) {
  test(`${route} sends its own headers and keeps its refresh rule`, async ({ app, company }) => {
    const { access } = await app.signIn(company);
    await call(app, company.url);
    const sent = company.requestsTo(route)[0]?.headers ?? {};
    expect(sent.authorization).toBe(`Bearer ${access}`);
    expect(Object.keys(sent).filter((name) => !clientHeaders.includes(name))).toEqual(headers);

    company.faults.fail(route, 401);
    const outcome = call(app, company.url);
    if (error === undefined) await outcome;
    else await expect(outcome).rejects.toThrow(new RegExp(`^${error}${company.url}/\\S+: status code 401$`));
    expect(company.requestsTo("POST /api/v1/auth/refresh")).toHaveLength(refreshes ? 1 : 0);
    expect(company.requestsTo(route)).toHaveLength(refreshes ? 3 : 2);
  });
}

test("broken answers, stalls and a server that is down are told apart, and cost no credential", {
  timeout: 60_000,
}, async ({ app, company }) => {
  const tokens = await app.signIn(company);
  const item = '"id": "a", "name": "A", "type": "team", "is_active": true';
  const cases: [Call, string, RegExp][] = [
    [long("list_workspaces"), "<html>", /^workspaces 解析失败: invalid JSON at line 1 column 1$/],
    [long("list_workspaces"), '{"workspaces": null}', /^workspaces 解析失败: .*invalid type/],
    [long("list_workspaces"), `{"workspaces": [{${item}}]}`, /^workspaces 解析失败: .*missing field `role`/],
    [long("list_workspaces"), `{"workspaces": [{${item}, "id": "b"}]}`, /^workspaces 解析失败: duplicate field `id`/],
    [consoleLink, '{"url": null}', /^解析 console 登录链接失败: /],
    [consoleLink, '{"url": ""}', /^console 登录链接为空$/],
    [long("feedback_token"), "x".repeat(11 << 20), /^读取 feedback token 响应失败: /],
  ];
  // The stalled requests wait together, so that all of them take about as long as the longest time-out.
  const stalled: [Call, RegExp][] = [
    [long("me_profile"), /^profile 请求失败: .*timed out after 30\d{3} milliseconds/],
    [long("feedback_token"), /^feedback token 请求失败: .*timed out after 30\d{3} milliseconds/],
    [long("list_workspaces"), /^拉取 workspaces 失败: .*timed out after 15\d{3} milliseconds/],
    [long("report_version"), /^Operation timed out after 15\d{3} milliseconds/],
    [select, /^选择工作区失败: .*timed out after 15\d{3} milliseconds/],
    [consoleLink, /^生成 console 登录链接失败: .*timed out after 15\d{3} milliseconds/],
  ];
  for (const [call, body, error] of cases) {
    const fault = company.faults.answer("/api/v1/me/*", body);
    await expect(call(app, company.url)).rejects.toThrow(error);
    fault.release();
  }
  const stall = company.faults.stall("/api/v1/me*");
  await Promise.all(stalled.map(([call, error]) => expect(call(app, company.url)).rejects.toThrow(error)));
  stall.release();

  company.faults.drop("/api/v1/me/console-auth-code");
  await expect(consoleLink(app, company.url)).rejects.toThrow(/^读取 console 登录链接失败: /);
  await company.stop();
  await expect(select(app, company.url)).rejects.toThrow(/^选择工作区失败: .*connection refused/);
  expect(await app.invoke("keychain_get", { key: "refresh_token" })).toBe(tokens.refresh);
  expect(await app.invoke("keychain_get", { key: "access_token" })).toBe(tokens.access);
});

test("one proxy serves every admin request to a host that NO_PROXY leaves out", async ({ startApp, company }) => {
  const env = {
    HTTPS_PROXY: company.url,
    http_proxy: "http://127.0.0.1:9",
    no_proxy: "intranet.invalid, admin.invalid:8080",
  };
  const app = startApp({ env });
  await app.signIn(company);
  await app.invokeWithResult("me_profile", { adminUrl: "http://admin.invalid" });
  expect(company.requestsTo("/api/v1/me")).toMatchObject([{ headers: { host: "admin.invalid" } }]);
});

describe("workspaces", () => {
  test("are listed and selected", async ({ signedIn: app, company }) => {
    const adminUrl = company.url;
    const { team, pro } = company.state.workspaces;
    await app.invoke("select_workspace", { adminUrl, workspaceId: ` ${pro.id} `, remember: true });

    expect(await app.invokeWithResult("list_workspaces", { adminUrl })).toEqual({
      active_workspace_id: pro.id,
      last_workspace_id: pro.id,
      workspace_pick_remembered: true,
      workspaces: company.state.memberOf.map(({ id, name, role, type }) => ({
        id,
        name,
        role,
        type,
        is_active: id === pro.id,
      })),
    });
    expect(await activeWorkspace(app)).toBe(team.id);
  });

  test("a refused selection quotes the server", async ({ signedIn: app, company }) => {
    const pick = (id: string) =>
      app.invoke("select_workspace", { adminUrl: company.url, workspaceId: id, remember: false });
    await expect(pick("a_b")).rejects.toThrow("工作区 id 无效");
    await expect(pick("abc")).rejects.toThrow('选择工作区失败（HTTP 403）：{"error":"not_a_member"}');
    company.faults.fail("/api/v1/me/workspace/select", 409, { body: "" });
    await expect(pick("abc")).rejects.toThrow(/^选择工作区失败（HTTP 409）$/);
  });

  test("one that the member has left is deselected", async ({ signedIn: app, company }) => {
    const { pro } = company.state.workspaces;
    Object.assign(company.state, { memberOf: [pro], activeWorkspace: pro });
    const profile = await app.invokeWithResult<string>("me_profile", { adminUrl: company.url });
    expect(JSON.parse(profile).workspace.id).toBe(pro.id);
    expect(await activeWorkspace(app)).toBeNull();
  });

  test("a late refusal leaves a newer selection alone", async ({ signedIn: app, company }) => {
    const { pro } = company.state.workspaces;
    Object.assign(company.state, { memberOf: [pro], activeWorkspace: pro });
    const refusal = company.faults.stall("GET /api/v1/me", { once: true });
    const profile = app.invokeWithResult("me_profile", { adminUrl: company.url });
    await refusal.arrived;
    await app.invoke("keychain_set", { key: "active_workspace", value: pro.id });
    refusal.release();

    await profile;
    expect(await activeWorkspace(app)).toBe(pro.id);
  });
});

describe("the policy", () => {
  test("overrules personal ChatGPT and the hand-off", async ({ signedIn: app, company, profile }) => {
    const args = { adminUrl: company.url };
    expect(await app.invoke("handoff_visible", args)).toBe(false);
    profile.write(".tarvel/handoff", "");
    expect(await app.invoke("handoff_visible", args)).toBe(true);

    company.state.activeWorkspace.policy = { loginMethod: "email-magic-link", marketplace: { disabledPlugins: ["x"] } };
    expect(await app.invokeForEvent("chatgpt_policy", { ...args, reqId: "1" }, "chatgpt-policy-result")).toEqual({
      req_id: "1",
      ok: true,
      data: { allowed: false },
    });
    expect(await app.invoke("policy_disabled_plugins", args)).toEqual(["x"]);
    expect([await app.invoke("handoff_active"), await app.invoke("handoff_visible", args)]).toEqual([true, false]);

    await app.invoke("clear_handoff");
    expect(profile.exists(".tarvel/handoff")).toBe(false);
  });

  test("restricts nothing when the server stalls", async ({ signedIn: app, company }) => {
    company.state.activeWorkspace.policy = { loginMethod: "email-magic-link" };
    company.faults.stall("/api/v1/me/policy", { at: "mid-body" });
    expect(await app.invokeWithResult("chatgpt_policy", { adminUrl: company.url })).toEqual({ allowed: true });
  });
});

test("the quota joins the policy's cap with the figures that make sense", async ({ app, company }) => {
  expect(await quota(app, company.url)).toBe('{"capTokens":null,"usedTokens":0}');

  await app.signIn(company);
  company.state.usage = { usedTokens: 1500, usedCostMicros: -3, usedCostTodayMicros: 1.5, dailyCostLimitMicros: 0 };
  expect(await quota(app, company.url)).toBe(
    '{"capTokens":5000000,"dailyCostLimitMicros":0,"seatMonthlyCostLimitMicros":null,' +
      '"usedCostMicros":0,"usedCostTodayMicros":0,"usedTokens":1500}',
  );
});

test("the version report names the device, and brings back the server's demand", async ({ signedIn: app, company }) => {
  company.state.minVersion = "99.0.0";
  const answer = await app.invokeWithResult<string>("report_version", { adminUrl: company.url });
  expect(JSON.parse(answer)).toEqual({ forceUpdate: true, minVersion: "99.0.0" });
  expect(company.requestsTo("/api/v1/me/version")[0]?.body).toMatch(
    /^{"deviceId":"[0-9a-f]{32}","platform":"windows","version":"[\d.]+"}$/,
  );
});

test("an error report keeps its lines and loses its secrets", async ({ app, company }) => {
  const { refresh } = await app.signIn(company);
  const report = company.faults.stall("POST /api/v1/me/error");
  await app.invoke("report_error", { message: `bad login ${refresh}`, stack: "Error: api_key=sk-1\n  at signIn" });

  const { version } = await app.invoke<{ version: string }>("codex_status");
  expect((await report.arrived).json).toEqual({
    appVersion: expect.any(String),
    codexVersion: version,
    kind: null,
    message: "bad login <redacted>",
    platform: "windows",
    stack: "Error: api_key=<redacted>\n  at signIn",
  });
  report.release();
});

test("a call made while a command waits on the network or on another program is answered at once", async ({
  signedIn: app,
  company,
  profile,
}) => {
  const adminUrl = company.url;
  const server = (): Hold => company.faults.stall("*");
  const waiting: [string, object, () => Hold][] = [
    ["console_auth_url", { adminUrl, next: "/" }, server],
    ["policy_disabled_plugins", { adminUrl }, server],
    ["select_workspace", { adminUrl, workspaceId, remember: false }, server],
    ["codex_mirror_update_check", { adminUrl }, server],
    ["resync_config_ws", { adminUrl, workspace: company.state.activeWorkspace.id }, server],
    ["handoff_visible", { adminUrl }, server],
    ["list_shared_plugins", { adminUrl }, server],
    ["register_tarvel_marketplace_remote", { adminUrl }, server],
    ["set_chatgpt_login", { enabled: false }, server],
    ["codex_status", {}, () => profile.holdTool("tasklist")],
    ["redetect_codex", {}, () => profile.holdTool("powershell")],
    ["apply_codex_recommended_defaults", {}, () => profile.holdTool("tasklist")],
  ];
  profile.write(".tarvel/handoff", "");
  for (const [cmd, args, hold] of waiting) {
    const held = hold();
    let settled = false;
    const call = app
      .invoke(cmd, args)
      .catch(() => {})
      .then(() => {
        settled = true;
        return `${cmd} answered before it was held`;
      });
    expect(await Promise.race([held.arrived.then(() => "held"), call])).toBe("held");
    await app.invoke("app_install_status");
    expect(settled, cmd).toBe(false);
    held.release();
    await call;
  }
});
