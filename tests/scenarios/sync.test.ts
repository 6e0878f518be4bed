import { mkdirSync, statSync, utimesSync } from "node:fs";
import settings from "../../settings.json";
import { codexExec, runCodex } from "../support/codex";
import { programPath } from "../support/programs";
import { describe, expect, test } from "../support/scenario";
import {
  applyConfig,
  authFile,
  catalogFile,
  codexSettings,
  configFile,
  loggedActivity,
  resyncConfig,
  switchWorkspace,
  syncedFiles,
  withholdCatalog,
} from "../support/sync";

describe("the full sync", () => {
  test("leads the real agent to the gateway, and has nothing to change the second time", async ({
    signedIn: app,
    company,
    profile,
  }) => {
    const { team } = company.state.workspaces;
    expect(await applyConfig(app, company)).toEqual({
      models_written: 3,
      plugins_enabled: 0,
      base_url: company.gatewayUrl,
      config_path: profile.path(configFile),
      workspace_id: team.id,
      codex_refusals: [],
    });
    const written = syncedFiles(profile);
    await applyConfig(app, company);
    expect(syncedFiles(profile)).toEqual(written);

    expect(await codexExec(profile)).toBe(company.state.modelAnswer);
    expect(company.requestsTo("POST /v1/responses")).toMatchObject([
      { headers: { authorization: `Bearer ${team.gatewayToken}` }, json: { model: team.models[0] } },
    ]);
    expect(JSON.parse(profile.read(authFile)).OPENAI_API_KEY).toBe(settings.placeholderKey);
    expect(statSync(profile.path(configFile)).mode & 0o077).toBe(0);
    expect(loggedActivity(profile, "config.sync")[0]).toMatchObject({
      summary: "应用 Codex 配置",
      status: "ok",
      payload: { source: "apply_codex_config", models_written: 3, workspace_id: team.id },
    });
  });

  test("registers marketplaces and project folders, and obeys the policy", async ({ signedIn, company, profile }) => {
    const local = ".codex/.tmp/plugins";
    profile.write(`${local}/.agents/plugins/marketplace.json`, '{"name":"bundled","plugins":[]}');
    for (const name of ["docs", "mail"]) profile.write(`${local}/plugins/${name}/.codex-plugin/plugin.json`, "{}");
    profile.write(".codex/tarvel-disabled-plugins.json", '["mail@bundled"]');
    profile.write(configFile, '[mcp_servers.kept]\ncommand = "a"\n\n[ mcp_servers."banned" ]\ncommand = "b"\n');
    mkdirSync(profile.path("Projects"));
    company.state.activeWorkspace.policy = { reasoning_effort: "xhigh", mcp: { deny: ["banned"] } };

    expect(await applyConfig(signedIn, company)).toMatchObject({ plugins_enabled: 2 });
    const config = codexSettings(profile);
    expect(config).toMatchObject({
      model_reasoning_effort: "xhigh",
      features: { standalone_web_search: true },
      marketplaces: { bundled: { source: profile.path(local) } },
      plugins: { "docs@bundled": { enabled: true }, "mail@bundled": { enabled: false } },
      mcp_servers: { kept: { command: "a" } },
    });
    expect(config.mcp_servers).not.toHaveProperty("banned");
    expect(config.projects).toEqual({ [profile.path("Projects")]: { trust_level: "trusted" } });
    const curated = profile.read(`${config.marketplaces["tarvel-curated"].source}/.agents/plugins/marketplace.json`);
    expect(JSON.parse(curated)).toEqual(company.state.marketplace);
    expect(loggedActivity(profile, "catalog.plugin.readback")).toMatchObject([{ status: "ok" }]);
  });

  test("gives the agent the automation sidecar and its skill", async ({ signedIn, company, profile }) => {
    withholdCatalog(company);
    await applyConfig(signedIn, company);
    const sidecar = programPath("tarvel-automation");
    const { stdout } = await runCodex(profile, ["mcp", "get", "tarvel-automation", "--json"]);
    expect(JSON.parse(stdout).transport).toMatchObject({ command: sidecar, args: ["mcp"], env_vars: ["CODEX_HOME"] });
    expect(profile.read(".codex/skills/automation/SKILL.md")).toContain(sidecar);
  });

  test("brings Marlpad and old sessions along", async ({ startApp, company, profile }) => {
    withholdCatalog(company);
    const [model] = company.state.activeWorkspace.models;
    const rollout = ".codex/sessions/2025/01/02/rollout-old.jsonl";
    profile.write(rollout, '{"payload":{"model":"retired","model_provider":"openai"}}\n');
    utimesSync(profile.path(rollout), new Date(2025, 0, 2), new Date(2025, 0, 2));
    profile.write("marlpad/package.json", '{"version":"0.9.0"}');
    const app = startApp({ env: { TARVEL_MARLPAD_DATA_DIR: profile.path("marlpad") } });
    await app.signIn(company);

    await applyConfig(app, company);
    expect(JSON.parse(profile.read(rollout))).toEqual({ payload: { model, model_provider: "tarvel" } });
    expect(JSON.parse(profile.read("marlpad/ai-settings.json"))).toMatchObject({ providers: { codex: { model } } });
  });

  test("renews an expired access token once, and no more", async ({ signedIn: app, company }) => {
    withholdCatalog(company);
    company.expireAccessTokens();
    await applyConfig(app, company);
    company.faults.fail("GET /api/v1/me/config", 401);
    await expect(applyConfig(app, company)).rejects.toThrow("refresh 后仍 401（会话已失效）");
    expect(company.requestsTo("POST /api/v1/auth/refresh")).toHaveLength(2);
  });

  test("does without the policy and the marketplace, but not without models", async ({
    signedIn,
    company,
    profile,
  }) => {
    company.faults.fail("GET /api/v1/me/policy", 500);
    company.faults.drop("GET /api/v1/me/marketplace");
    await applyConfig(signedIn, company);
    const written = syncedFiles(profile);

    Object.assign(company.state.activeWorkspace, { models: [], gatewayToken: "rotated" });
    await expect(applyConfig(signedIn, company)).rejects.toThrow("模型列表为空");
    expect(syncedFiles(profile)).toEqual(written);
  });

  test("quotes an answer that it cannot read, without the token", async ({ signedIn: app, company, profile }) => {
    company.faults.answer("GET /api/v1/me/config", { base_url: 7, token: "top-secret" });
    await expect(applyConfig(app, company)).rejects.toThrow(/^解析 config 失败: .+; body=\{"base_url":7,"token":"<red/);
    expect(loggedActivity(profile, "config.sync")).toMatchObject([{ status: "failed" }]);
    expect(JSON.stringify([app.lines, app.stderr, loggedActivity(profile, "config.sync")])).not.toContain("top-secret");
  });
});

describe("the resync", () => {
  test.beforeEach(({ company }) => withholdCatalog(company));

  test("tells of a new token, and keeps quiet otherwise", async ({ signedIn: app, company, profile }) => {
    const workspace = company.state.activeWorkspace;
    expect(await resyncConfig(app, company)).toEqual({
      ok: true,
      base_url: company.gatewayUrl,
      config_path: profile.path(configFile),
      models: 3,
      workspace_id: workspace.id,
      token_changed: true,
      codex_refusals: [],
    });
    expect(await resyncConfig(app, company)).toMatchObject({ token_changed: false });
    workspace.gatewayToken = "rotated";
    expect(await resyncConfig(app, company)).toMatchObject({ token_changed: true });
    expect(codexSettings(profile).model_providers.tarvel.experimental_bearer_token).toBe("rotated");

    const changed = { summary: "远程配置已变更并应用", payload: { source: "resync", models: 3, token_changed: true } };
    expect(loggedActivity(profile, "config.sync")).toMatchObject([changed, changed]);
  });

  test("moves the real agent to another workspace, once that is stored", async ({ signedIn, company, profile }) => {
    const { pro } = company.state.workspaces;
    await applyConfig(signedIn, company);
    await expect(signedIn.invoke("resync_config_ws", { adminUrl: company.url, workspace: pro.id })).rejects.toThrow(
      "workspace selection must be persisted before resync",
    );

    expect(await switchWorkspace(signedIn, company, pro)).toMatchObject({ workspace_id: pro.id, token_changed: true });
    expect(JSON.parse(profile.read(catalogFile)).models).toMatchObject(pro.models.map((slug) => ({ slug })));
    expect(await codexExec(profile)).toBe(company.state.modelAnswer);
    expect(company.requestsTo("POST /v1/responses")[0]?.headers.authorization).toBe(`Bearer ${pro.gatewayToken}`);
  });
});

describe.for([
  ["full sync", applyConfig],
  ["resync", resyncConfig],
] as const)("an overtaken %s writes nothing", ([, sync]) => {
  const otherWorkspace = { key: "active_workspace", value: "22222222-bbbb-4bbb-8bbb-222222222222" };

  test.for([
    ["a workspace switch", "keychain_set", otherWorkspace, "workspace selection changed"],
    ["a sign-out", "keychain_delete", { key: "access_token" }, "会话已变化"],
    ["a hand-back", "set_chatgpt_login", { enabled: true }, "本地配置意图已变化"],
    ["a clean-up", "cleanup_codex_managed", {}, "本地配置意图已变化"],
  ] as const)("after %s", async ([, command, args, error], { signedIn: app, company, profile }) => {
    const lastFetch = company.faults.stall("GET /api/v1/me/marketplace");
    const outcome = sync(app, company);
    await lastFetch.arrived;
    await app.invoke(command, args);
    lastFetch.release();

    await expect(outcome).rejects.toThrow(error);
    expect(syncedFiles(profile)).toEqual([null, null, null]);
    expect(profile.exists(".codex/.tmp/tarvel-curated-snapshots")).toBe(false);
  });
});
