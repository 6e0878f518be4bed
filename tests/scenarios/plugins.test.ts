import type { Company } from "../../dev/company/company";
import { runCodex } from "../support/codex";
import { writeMarketplace } from "../support/marketplace";
import { describe, expect, test } from "../support/scenario";
import { applyConfig, codexSettings, loggedActivity, resyncConfig } from "../support/sync";

/** Spares each sync the read-back, which starts an app server. */
function withoutCatalog(company: Company): void {
  company.faults.fail("GET /api/v1/me/marketplace", 404);
}

test("a plug-in is listed and switched, and a sync keeps its state", async ({ signedIn: app, company, profile }) => {
  const listed = (enabled: boolean) => [{ name: "demo", marketplace: "mine", enabled }];
  withoutCatalog(company);
  await applyConfig(app, company);
  await runCodex(profile, ["plugin", "marketplace", "add", writeMarketplace(profile, "market", "mine", ["demo"])]);
  await runCodex(profile, ["plugin", "add", "demo@mine"]);
  expect(await app.invoke("codex_plugins")).toEqual(listed(true));

  for (const enabled of [false, true]) {
    await app.invoke("set_plugin_enabled", { plugin: "demo@mine", enabled });
    expect(await app.invoke("codex_plugins")).toEqual(listed(enabled));
    await resyncConfig(app, company);
    expect(await app.invoke("codex_plugins")).toEqual(listed(enabled));
  }
});

test("a plug-in of Codex's own marketplace stays off after a clean-up", async ({ signedIn: app, company, profile }) => {
  withoutCatalog(company);
  writeMarketplace(profile, ".codex/.tmp/plugins", "built-in", ["a", "b"]);
  expect(await applyConfig(app, company)).toMatchObject({ plugins_enabled: 2 });
  await app.invoke("set_plugin_enabled", { plugin: "b@built-in", enabled: false });

  await app.invoke("cleanup_codex_managed");
  await app.invoke("clear_handoff");
  await applyConfig(app, company);
  expect(codexSettings(profile).plugins).toEqual({ "a@built-in": { enabled: true }, "b@built-in": { enabled: false } });
});

test("an agent that fails lists no plug-ins", async ({ app, profile }) => {
  profile.windows.installScript("codex", "echo 'demo@m  installed, enabled'; exit 1");
  expect(await app.invoke("codex_plugins")).toEqual([]);
});

describe("shared plug-ins", () => {
  test("are shared and listed, also once the access token has expired", async ({ app, company }) => {
    const adminUrl = `${company.url}/`;
    const share = () => app.invoke("share_plugin", { adminUrl, name: "demo", source: "acme/demo" });
    await expect(share()).rejects.toThrow(/^未登录$/);

    await app.signIn(company);
    company.expireAccessTokens();
    await share();
    company.expireAccessTokens();
    const { plugins } = JSON.parse(await app.invoke("list_shared_plugins", { adminUrl }));
    expect(plugins).toMatchObject([{ name: "demo", source: "acme/demo", category: null }]);

    company.faults.fail("/api/v1/me/shared-plugins", 500);
    await expect(share()).rejects.toThrow(/^分享失败: .*500/);
    await expect(app.invoke("list_shared_plugins", { adminUrl })).rejects.toThrow(/^共享列表请求失败: .*500/);
  });

  test("a source is registered with the agent, unless it is blank or an option", async ({ app, profile }) => {
    const install = (source: string) => app.invoke("install_shared_plugin", { source });
    await expect(install("  ")).rejects.toThrow("source 为空，无法安装");
    await expect(install(" --help")).rejects.toThrow("source 不能以 - 开头");

    const source = writeMarketplace(profile, "shared", "colleague", ["demo"]);
    expect(await install(` ${source}\n`)).toBe(`已注册来源「${source}」；请在 Codex 插件面板启用`);
    expect(codexSettings(profile).marketplaces.colleague.source).toBe(source);
    expect(loggedActivity(profile, "skill.download")).toMatchObject([
      { summary: `安装共享插件 · ${source}`, status: "ok", payload: { source, kind: "shared" } },
    ]);
  });

  test.for(["https", "ssh"])("a refused %s source is logged without its password", async (scheme, { app, profile }) => {
    const source = `${scheme}://me:hunter2@127.0.0.1:9/plugins.git`;
    await expect(app.invoke("install_shared_plugin", { source })).rejects.toThrow(/^codex marketplace add 失败: .+/);

    const events = loggedActivity(profile, "skill.download");
    const shown = `${scheme}://127.0.0.1:9/plugins.git`;
    expect(events).toMatchObject([
      { summary: `安装共享插件失败 · ${shown}`, status: "failed", error: expect.stringContaining(shown) },
    ]);
    expect(JSON.stringify(events)).not.toContain("hunter2");
  });
});
