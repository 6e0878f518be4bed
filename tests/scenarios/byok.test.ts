import { expect, test } from "../support/scenario";
import {
  applyConfig,
  byokChannel as channel,
  codexSettings,
  configFile,
  deepSeek,
  resyncConfig,
  switchWorkspace,
  syncedFiles,
  withholdCatalog,
} from "../support/sync";

test.beforeEach(({ company }) => withholdCatalog(company));

test("an applied channel outlasts every sync, under the workspace's policy", async ({ app, company, profile }) => {
  const { pro } = company.state.workspaces;
  await app.signIn(company, pro);
  await applyConfig(app, company);
  const channels = [
    channel({ id: "off", api_key: "unused", enabled: false }),
    channel({ id: "relayed", path: "gateway", priority: 1 }),
    channel({ priority: 2 }),
  ];

  expect(await app.invoke("apply_byok_channels", { channels, plan: "pro" })).toMatchObject({
    models_written: 1,
    base_url: deepSeek,
    workspace_id: null,
  });
  expect(codexSettings(profile)).toMatchObject({
    model: "deepseek-chat",
    model_providers: { tarvel: { base_url: deepSeek, experimental_bearer_token: "my-key" } },
  });
  expect(profile.read(configFile)).toMatch(/\n# tarvel channel id=mine provider=deepseek .*\n$/);

  const applied = syncedFiles(profile);
  expect(await applyConfig(app, company)).toMatchObject({ base_url: deepSeek, workspace_id: pro.id });
  expect(await resyncConfig(app, company)).toMatchObject({ base_url: deepSeek, token_changed: false });
  expect(syncedFiles(profile)).toEqual(applied);

  pro.policy = { reasoning_effort: "low" };
  await resyncConfig(app, company);
  expect(codexSettings(profile)).toMatchObject({ model: "deepseek-chat", model_reasoning_effort: "low" });
});

test("a channel taken out of use takes its key out of Codex's files at once", async ({ app, company, profile }) => {
  const { basic } = company.state.workspaces;
  await app.signIn(company, basic);
  await applyConfig(app, company);
  const bearerToken = () => codexSettings(profile).model_providers.tarvel.experimental_bearer_token;
  for (const channels of [[channel({ enabled: false })], []]) {
    await app.invoke("apply_byok_channels", { channels: [channel()], plan: "basic" });
    expect(await app.invoke("apply_byok_channels", { channels, plan: "basic" })).toMatchObject({
      base_url: company.gatewayUrl,
    });
    expect(await app.invoke("list_byok_channels", { plan: "basic" })).toEqual(channels);
    expect([profile.read(configFile).includes("my-key"), bearerToken()]).toEqual([false, basic.gatewayToken]);
  }

  const withdrawn = syncedFiles(profile);
  expect(await app.invoke("apply_byok_channels", { channels: [], plan: "basic" })).toMatchObject({ config_path: "" });
  expect(syncedFiles(profile)).toEqual(withdrawn);
  expect(await resyncConfig(app, company)).toMatchObject({ base_url: company.gatewayUrl, token_changed: false });

  await app.invoke("keychain_set", { key: "byok_channels", value: "[{" });
  await expect(app.invoke("list_byok_channels", { plan: "basic" })).rejects.toThrow("BYOK channel 数据损坏");
  expect(await resyncConfig(app, company)).toMatchObject({ base_url: company.gatewayUrl });
});

test("a workspace without models still confirms its plan, and then runs on the channel", async ({
  app,
  company,
  profile,
}) => {
  const { basic } = company.state.workspaces;
  const save = () => app.invoke("save_byok_channels", { channels: [channel()], plan: "basic" });
  basic.models = [];
  await app.signIn(company, basic);

  await expect(save()).rejects.toThrow("has not been confirmed");
  await expect(applyConfig(app, company)).rejects.toThrow("模型列表为空");
  expect(await save()).toEqual([channel()]);
  expect(await applyConfig(app, company)).toMatchObject({ base_url: deepSeek, models_written: 1 });

  // Without the gateway to go back to, Codex keeps no provider rather than the key.
  await expect(app.invoke("apply_byok_channels", { channels: [], plan: "basic" })).rejects.toThrow("模型列表为空");
  expect(profile.read(configFile)).not.toContain("my-key");
});

test("a team workspace takes the member's channels away", async ({ app, company, profile }) => {
  const { pro, team } = company.state.workspaces;
  const apply = () => app.invoke("apply_byok_channels", { channels: [channel()], plan: "pro" });
  await app.signIn(company, pro);
  await applyConfig(app, company);
  await apply();

  await switchWorkspace(app, company, team);
  await expect(apply()).rejects.toThrow("managed by the administrator gateway");
  expect(await app.invoke("keychain_get", { key: "byok_channels" })).toBeNull();
  expect(codexSettings(profile).model_providers.tarvel.experimental_bearer_token).toBe(team.gatewayToken);
});

test("a provider given directly is used as it is, except in the personal login", async ({ app, company, profile }) => {
  const provider = { baseUrl: "https://llm.example/v1", apiKey: "k", models: ["a", "a", "b"], plan: "pro" };
  await app.signIn(company, company.state.workspaces.pro);
  await applyConfig(app, company);

  expect(await app.invoke("apply_byok_config", provider)).toMatchObject({ models_written: 2 });
  expect(codexSettings(profile).model_providers.tarvel.base_url).toBe(provider.baseUrl);
  expect(await app.invoke("list_byok_channels", { plan: "pro" })).toEqual([]);

  await app.invoke("keychain_set", { key: "chatgpt_login_mode", value: "1" });
  expect(await app.invoke("apply_byok_config", provider)).toMatchObject({ base_url: "chatgpt-native" });
  expect(profile.read(configFile)).not.toContain("tarvel");
});
