import type { Company } from "../../dev/company/company";
import type { Headless } from "../support/headless";
import { describe, expect, test } from "../support/scenario";
import { loggedActivity } from "../support/sync";

const agentsFile = ".codex/AGENTS.md";
const route = "/api/v1/me/prefs";

function syncPrefs(app: Headless, company: Company): Promise<string> {
  return app.invokeWithResult("sync_prefs", { adminUrl: company.url });
}

describe("AGENTS.md in the cloud", () => {
  test("follows the user to a new machine, and back", async ({ signedIn: app, company, profile }) => {
    const { state } = company;
    state.preferences.prefs = { agentsMd: " Be brief. ", theme: { dark: true } };
    await app.invoke("set_agents_md", { content: "Company rules" });
    const block = profile.read(agentsFile);

    expect(await syncPrefs(app, company)).toBe(`已从云端同步 AGENTS.md（${state.preferences.updatedAt}）`);
    expect(profile.read(agentsFile)).toBe(`${block}\nBe brief.\n`);
    expect(await syncPrefs(app, company)).toBe("已是最新，无需同步");
    expect(company.requestsTo(`PUT ${route}`)).toEqual([]);

    profile.write(agentsFile, `${block}\nBe thorough.\n`);
    company.faults.fail(`PUT ${route}`, 401, { once: true });
    expect(await syncPrefs(app, company)).toBe("已上传本地 AGENTS.md 到云端");
    expect(state.preferences.prefs).toEqual({ agentsMd: "Be thorough.", theme: { dark: true } });
    expect(JSON.parse(profile.read(".codex/.tarvel-prefs-sync.json"))).toEqual({
      agentsMd: "Be thorough.",
      updatedAt: state.preferences.updatedAt,
    });

    state.preferences = { prefs: { agentsMd: "From elsewhere" }, updatedAt: "9999" };
    company.expireAccessTokens();
    await syncPrefs(app, company);
    expect(profile.read(agentsFile)).toBe(`${block}\nFrom elsewhere\n`);
  });

  test("keeps each local edit that a newer copy from the cloud replaces", async ({
    signedIn: app,
    company,
    profile,
  }) => {
    const { state } = company;
    await app.invoke("set_agents_md", { content: "Company rules" });
    const block = profile.read(agentsFile);
    profile.write(agentsFile, `${block}\nSynced text\n`);
    expect(await syncPrefs(app, company)).toBe("已上传本地 AGENTS.md 到云端");

    const keptFiles = [".codex/AGENTS.local-before-sync.md", ".codex/AGENTS.local-before-sync-2.md"];
    for (const [round, kept] of keptFiles.entries()) {
      profile.write(agentsFile, `# Mine, round ${round}\n${block}Written here, never synced.\n`);
      state.preferences = { prefs: { agentsMd: `From elsewhere ${round}` }, updatedAt: `9999-${round}` };

      expect(await syncPrefs(app, company)).toBe(
        `已从云端同步 AGENTS.md（9999-${round}）；本机未同步的 AGENTS.md 内容已另存为 ${profile.path(kept)}`,
      );
      expect(profile.read(agentsFile)).toBe(`${block}\nFrom elsewhere ${round}\n`);
      expect(profile.read(kept)).toBe(`# Mine, round ${round}\n\nWritten here, never synced.\n`);
    }
    expect(profile.read(".codex/AGENTS.local-before-sync.md")).toContain("round 0");

    state.preferences = { prefs: { agentsMd: "Newer still" }, updatedAt: "9999-9" };
    expect(await syncPrefs(app, company)).toBe("已从云端同步 AGENTS.md（9999-9）");
  });

  test("keeps the cloud's text that a first push from here replaces", async ({ signedIn: app, company, profile }) => {
    company.state.preferences.prefs = { agentsMd: "From the other machine" };
    profile.write(agentsFile, "Mine here\n");
    const kept = ".codex/AGENTS.cloud-before-sync.md";

    expect(await syncPrefs(app, company)).toBe(
      `已上传本地 AGENTS.md 到云端；云端原有的 AGENTS.md 内容已另存为 ${profile.path(kept)}`,
    );
    expect(profile.read(kept)).toBe("From the other machine\n");
    expect(company.state.preferences.prefs).toEqual({ agentsMd: "Mine here" });
  });

  test("is not pulled when it holds one of the block's marker lines", async ({ signedIn: app, company, profile }) => {
    await app.invoke("set_agents_md", { content: "Company rules" });
    const file = profile.read(agentsFile);
    for (const marker of [
      "<!-- >>> tarvel managed (AGENTS.md) >>> -->",
      "<!-- <<< tarvel managed (AGENTS.md) <<< -->",
    ]) {
      company.state.preferences.prefs = { agentsMd: `Mine\n${marker}\nMore of mine` };
      await expect(syncPrefs(app, company)).rejects.toThrow("内容不能包含 tarvel 的 AGENTS.md 标记行");
      expect(profile.read(agentsFile)).toBe(file);
    }
    expect(profile.exists(".codex/.tarvel-prefs-sync.json")).toBe(false);
  });

  test("is not replaced by a file that cannot be read", async ({ signedIn: app, company, profile }) => {
    profile.write(agentsFile, Buffer.from([0xd6, 0xd0]));
    await expect(syncPrefs(app, company)).rejects.toThrow("UTF-8");
    expect(company.requestsTo(`PUT ${route}`)).toEqual([]);
    expect(loggedActivity(profile, "config.sync")).toMatchObject([{ summary: "同步远程配置", status: "failed" }]);
  });

  test("tells a plan without it from a failure", async ({ app, company, profile }) => {
    await expect(syncPrefs(app, company)).rejects.toThrow(/^未登录$/);
    await app.signIn(company);
    for (const method of ["GET", "PUT"]) {
      company.faults.fail(`${method} ${route}`, 403, { once: true });
      expect(await syncPrefs(app, company)).toBe("basic：跳过同步");
      company.faults.fail(`${method} ${route}`, 500, { once: true });
      await expect(syncPrefs(app, company)).rejects.toThrow(new RegExp(`^prefs ${method} 失败: .*status code 500$`));
    }
    expect(profile.exists(".codex/.tarvel-prefs-sync.json")).toBe(false);
  });
});

test("the desktop defaults are set at the first start, and later only while Codex is closed", async ({
  startApp,
  profile,
}) => {
  const stateFile = ".codex/.codex-global-state.json";
  profile.write(stateFile, "{}");
  const app = startApp();
  await expect.poll(() => profile.exists(".codex/.tmp/tarvel-defaults-applied")).toBe(true);
  expect(profile.read(stateFile)).toContain("full-access");

  profile.write(stateFile, "{}");
  profile.windows.setRunning("ChatGPT.exe");
  await expect(app.invoke("apply_codex_recommended_defaults")).rejects.toThrow("CODEX_RUNNING");
  expect(profile.read(stateFile)).toBe("{}");
  profile.windows.setRunning("ChatGPT.exe", false);
  expect(await app.invoke("apply_codex_recommended_defaults")).toMatch(/^已应用推荐默认/);
});
