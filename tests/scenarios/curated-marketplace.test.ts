import { runCodex } from "../support/codex";
import { localEntry, writePlugin } from "../support/marketplace";
import type { TestProfile } from "../support/profile";
import { describe, expect, test } from "../support/scenario";
import { applyConfig, codexSettings, configFile, loggedActivity, resyncConfig } from "../support/sync";

const catalogRoute = "GET /api/v1/me/marketplace";
const snapshots = ".codex/.tmp/tarvel-curated-snapshots";
const shippedFolder = /marketplace\/tarvel-curated$/;

function curatedSource(profile: TestProfile): string {
  return codexSettings(profile).marketplaces["tarvel-curated"].source;
}

function readbacks(profile: TestProfile) {
  return loggedActivity(profile, "catalog.plugin.readback");
}

test("the agent accepts the shipped marketplace", async ({ app, profile }) => {
  expect(await app.invoke("register_tarvel_marketplace")).toMatch(/^已注册 tarvel-curated（来源 .+）$/);
  expect(curatedSource(profile)).toMatch(shippedFolder);
});

describe("registering over what a sync registered", () => {
  test("the shipped folder replaces a snapshot, also twice", async ({ signedIn: app, company, profile }) => {
    await applyConfig(app, company);
    expect(curatedSource(profile)).toContain(snapshots);
    for (let run = 0; run < 2; run++) {
      expect(await app.invoke("register_tarvel_marketplace")).toMatch(/^已注册 tarvel-curated（来源 .+）$/);
      expect(curatedSource(profile)).toMatch(shippedFolder);
    }
    await applyConfig(app, company);
    expect(curatedSource(profile)).toContain(snapshots);
  });

  test("the company's catalog replaces the shipped folder and an older snapshot, also twice", async ({
    signedIn: app,
    company,
    profile,
  }) => {
    const register = async () => {
      const answer = await app.invoke("register_tarvel_marketplace_remote", { adminUrl: company.url });
      expect(answer).toBe(`已注册 tarvel-curated（私有 API 源）→ ${curatedSource(profile)}`);
      return curatedSource(profile);
    };
    const outage = company.faults.fail(catalogRoute, 503);
    await applyConfig(app, company);
    outage.release();
    const first = await register();
    expect(first).toContain(snapshots);

    company.state.marketplace.plugins = [localEntry("onboarding")];
    const second = await register();
    expect(second).not.toBe(first);
    expect(await register()).toBe(second);
    expect(loggedActivity(profile, "skill.download")).toHaveLength(3);
  });

  test("a catalog that the agent refuses leaves the sync's registration", async ({
    signedIn: app,
    company,
    profile,
  }) => {
    await applyConfig(app, company);
    const source = curatedSource(profile);
    company.state.marketplace.plugins = [{ name: "sourceless" }];
    const registration = app.invoke("register_tarvel_marketplace_remote", { adminUrl: company.url });
    await expect(registration).rejects.toThrow(/^codex marketplace add 失败: .*missing field `source`/);
    expect(curatedSource(profile)).toBe(source);
    expect(loggedActivity(profile, "skill.download")).toEqual([]);
  });
});

test("a sync keeps the last good source when the catalog is bad", async ({ signedIn: app, company, profile }) => {
  const outage = company.faults.fail(catalogRoute, 503);
  await applyConfig(app, company);
  expect(curatedSource(profile)).toMatch(shippedFolder);
  expect(readbacks(profile)).toEqual([]);

  outage.release();
  await applyConfig(app, company);
  expect(curatedSource(profile)).toContain(snapshots);
  const config = profile.read(configFile);

  company.state.marketplace.plugins = [{ name: 'x"]\n[mcp_servers.evil]' }];
  await resyncConfig(app, company);
  expect(profile.read(configFile)).toBe(config);
  expect(readbacks(profile)).toMatchObject([
    { status: "ok" },
    { summary: "Tarvel curated catalog refresh rejected", error: expect.stringContaining("plugin name 无效") },
  ]);
});

describe("the read-back", () => {
  test("judges what the real agent has", { timeout: 90_000 }, async ({ signedIn: app, company, profile }) => {
    const unlistable = { name: "unlistable", source: { source: "of-an-unknown-kind" } };
    company.state.marketplace.plugins = [localEntry("handbook"), localEntry("misplaced"), unlistable];
    await applyConfig(app, company);
    const install = async (name: string, skillsFolder?: string) => {
      writePlugin(profile, curatedSource(profile), name, skillsFolder);
      expect(await runCodex(profile, ["plugin", "add", `${name}@tarvel-curated`])).toMatchObject({ status: 0 });
    };

    await install("handbook");
    await resyncConfig(app, company);
    const [before, after] = readbacks(profile) as { payload: { runtime_skill_count: number } }[];
    expect(after).toMatchObject({
      summary: "Tarvel curated plugin inventory verified",
      status: "ok",
      payload: { manifest_count: 3, plugin_list_count: 2, cache_count: 1 },
    });
    expect(after?.payload.runtime_skill_count).toBe(Number(before?.payload.runtime_skill_count) + 1);

    await install("misplaced", "docs");
    for (const name of ["dropped", "unlistable"]) profile.write(`.codex/plugins/cache/tarvel-curated/${name}/1/x`, "");
    await applyConfig(app, company);
    const stale = [
      { plugin: "dropped@tarvel-curated", reason: "manifest_missing" },
      { plugin: "misplaced@tarvel-curated", reason: "runtime_skill_missing" },
      { plugin: "unlistable@tarvel-curated", reason: "plugin_list_missing" },
    ];
    expect(loggedActivity(profile, "catalog_active_plugin_stale")).toMatchObject([
      { status: "failed", payload: { stale, cache_count: 4 } },
    ]);
    expect(readbacks(profile)).toHaveLength(2);
  });

  test("says why it could not tell, and never fails the sync", async ({ signedIn: app, company, profile }) => {
    profile.windows.installScript("codex", "exit 1");
    await applyConfig(app, company);
    profile.windows.installScript("codex", 'echo noise; [ "$1" = plugin ]');
    await applyConfig(app, company);
    profile.windows.setWhere("codex", []);
    profile.windows.removeStoreApp();
    await applyConfig(app, company);

    const reasons = ["plugin_list_failed", "runtime_skills_failed", "未找到 Codex 可执行文件"];
    expect(readbacks(profile)).toMatchObject(
      reasons.map((error) => ({ summary: "Tarvel curated plugin read-back failed", status: "failed", error })),
    );
  });
});

describe("registering the company's catalog on request", () => {
  const command = "register_tarvel_marketplace_remote";

  test("refreshes the tokens, registers the snapshot and reads it back", async ({
    signedIn: app,
    company,
    profile,
  }) => {
    company.expireAccessTokens();
    const answer = await app.invoke(command, { adminUrl: company.url });
    const source = curatedSource(profile);
    expect(answer).toBe(`已注册 tarvel-curated（私有 API 源）→ ${source}`);
    expect(JSON.parse(profile.read(`${source}/.agents/plugins/marketplace.json`))).toEqual(company.state.marketplace);
    expect(company.requestsTo(catalogRoute).at(-1)?.headers["x-device-id"]).toBeTruthy();
    expect(readbacks(profile)).toMatchObject([{ status: "ok" }]);
    expect(loggedActivity(profile, "skill.download")).toMatchObject([{ summary: "注册 tarvel-curated 私有源" }]);

    company.faults.fail(catalogRoute, 503);
    await applyConfig(app, company);
    expect(curatedSource(profile)).toBe(source);
  });

  test.for([
    [401, "{}", /^鉴权失败（请重新登录）$/],
    [500, "{}", /^marketplace 请求失败: .*500/],
    [200, Buffer.from([0xff]), /^读取响应失败: /],
    [200, "<html>", /^marketplace JSON 无效: /],
  ] as const)("writes nothing for a %i with %s", async ([status, body, error], { signedIn, company, profile }) => {
    company.faults.answer(catalogRoute, body, { status });
    await expect(signedIn.invoke(command, { adminUrl: company.url })).rejects.toThrow(error);
    expect([snapshots, configFile].filter(profile.exists)).toEqual([]);
  });

  test("writes nothing after a hand-off that came meanwhile", async ({ signedIn: app, company, profile }) => {
    const stall = company.faults.stall(catalogRoute);
    const registration = app.invoke(command, { adminUrl: company.url });
    await stall.arrived;
    profile.write(".tarvel/handoff", "");
    stall.release();

    await expect(registration).rejects.toThrow("本地配置意图已变化，已丢弃过期配置");
    expect([snapshots, configFile].filter(profile.exists)).toEqual([]);
  });
});
