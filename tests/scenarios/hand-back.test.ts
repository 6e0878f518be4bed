import { mkdirSync, rmSync, statSync } from "node:fs";
import type { Company } from "../../dev/company/company";
import type { Headless } from "../support/headless";
import { describe, expect, test } from "../support/scenario";
import {
  applyConfig,
  authFile,
  catalogFile,
  codexSettings,
  configFile,
  handoffMarker,
  loggedActivity,
  resyncConfig,
  syncedFiles,
  withholdCatalog,
} from "../support/sync";

const ownConfig = 'model = "o3"\r\nmodel_provider = "mine"\r\n\r\n';
const ownKey = '{"OPENAI_API_KEY":"sk-my-own-key","tokens":null}';
/** The page's resync after a workspace switch, for the workspace that is active already. */
function resyncWorkspace(app: Headless, company: Company): Promise<unknown> {
  return app.invoke("resync_config_ws", { adminUrl: company.url, workspace: company.state.activeWorkspace.id });
}

const leftAlone = { base_url: "chatgpt-native", models_written: 0, workspace_id: null };
const forcedLogin = { loginMethod: "email-magic-link" };

test.beforeEach(({ company }) => withholdCatalog(company));

describe("the personal ChatGPT login", () => {
  test("takes Codex out of the company's hands until it is switched off", async ({ signedIn, company, profile }) => {
    await applyConfig(signedIn, company);
    const managed = syncedFiles(profile);

    await signedIn.invoke("set_chatgpt_login", { enabled: true });
    expect(await applyConfig(signedIn, company)).toMatchObject(leftAlone);
    await expect(resyncConfig(signedIn, company)).rejects.toThrow("CHATGPT_MODE");
    const chatgptMode = { kind: "chatgpt_mode", message: "CHATGPT_MODE" };
    await expect(resyncWorkspace(signedIn, company)).rejects.toMatchObject({ value: chatgptMode });
    expect(profile.read(configFile)).not.toContain("tarvel");
    expect(profile.exists(authFile)).toBe(false);

    profile.write(handoffMarker, "");
    await signedIn.invoke("set_chatgpt_login", { enabled: false });
    expect(syncedFiles(profile)).toEqual(managed);
    expect(profile.exists(handoffMarker)).toBe(false);
  });

  test("leaves the user's own model and key alone", async ({ signedIn: app, company, profile }) => {
    profile.write(configFile, ownConfig);
    profile.write(authFile, ownKey);
    const { ino } = statSync(profile.path(configFile));

    await app.invoke("set_chatgpt_login", { enabled: true });
    expect(statSync(profile.path(configFile)).ino).toBe(ino);
    await applyConfig(app, company);
    expect(syncedFiles(profile)).toEqual([ownConfig, null, ownKey]);
  });

  test.for([
    [applyConfig, "ensure_augmentations"],
    [resyncConfig, "resync"],
  ] as const)("gives way to a policy that forbids it (%#)", async ([sync, reason], { signedIn, company, profile }) => {
    await signedIn.invoke("set_chatgpt_login", { enabled: true });
    company.state.activeWorkspace.policy = forcedLogin;

    expect(await sync(signedIn, company)).toMatchObject({ base_url: company.gatewayUrl });
    expect(loggedActivity(profile, "policy.chatgpt")).toMatchObject([{ payload: { reason } }]);
    await expect(signedIn.invoke("set_chatgpt_login", { enabled: true })).rejects.toThrow("组织策略不允许");
    expect(await signedIn.invoke("get_chatgpt_login")).toBe(false);
    expect(codexSettings(profile).model_provider).toBe("tarvel");
  });

  test("is not restored by a sync that waited while the user switched back", async ({ signedIn, company, profile }) => {
    await signedIn.invoke("set_chatgpt_login", { enabled: true });
    const policy = company.faults.stall("GET /api/v1/me/policy", { once: true });
    const slowSync = applyConfig(signedIn, company);
    await policy.arrived;
    await signedIn.invoke("set_chatgpt_login", { enabled: false });
    policy.release();

    await expect(slowSync).rejects.toThrow("本地配置意图已变化");
    expect(codexSettings(profile).model_provider).toBe("tarvel");
    expect(profile.exists(authFile)).toBe(true);
  });
});

describe("the clean-up", () => {
  const localFolder = "AppData/Local/tarvel";

  test("removes all that was added, and only a policy brings it back", async ({ signedIn: app, company, profile }) => {
    await applyConfig(app, company);
    profile.write(`${localFolder}/codex-cli-cache/old.exe`, "");

    expect(await app.invoke("cleanup_codex_managed")).toBe(
      "已清理：config.toml managed 块、auth.json stub、model catalog、Windows codex 缓存",
    );
    expect(profile.read(handoffMarker)).toBe("tarvel cleanup handoff\n");
    expect(profile.exists(localFolder)).toBe(false);
    expect(await applyConfig(app, company)).toMatchObject(leftAlone);
    await expect(resyncConfig(app, company)).rejects.toThrow("HANDOFF");
    await expect(resyncWorkspace(app, company)).rejects.toMatchObject({
      value: { kind: "handoff", message: "HANDOFF" },
    });
    expect(syncedFiles(profile)).toEqual(['[desktop]\nconversationDetailMode = "STEPS_COMMANDS"\n', null, null]);

    company.state.activeWorkspace.policy = forcedLogin;
    expect(await applyConfig(app, company)).toMatchObject({ base_url: company.gatewayUrl });
  });

  test("gets the token out of a file that the user has broken", async ({ signedIn: app, company, profile }) => {
    await applyConfig(app, company);
    const managed = profile.read(configFile);
    for (const broken of ['notes = """', "list = [", "[half"]) {
      profile.write(configFile, managed.replace("[desktop]", `${broken}\n[desktop]`));
      await app.invoke("cleanup_codex_managed");
      expect(profile.read(configFile)).toContain(broken);
      expect(profile.read(configFile)).not.toContain("gateway-token");
    }
  });

  test("touches nothing that is not ours", async ({ startApp, profile }) => {
    profile.write(configFile, ownConfig);
    profile.write(authFile, ownKey);
    profile.write("tarvel/my-project.txt", "");
    const app = startApp({ env: { LOCALAPPDATA: "" } });

    expect(await app.invoke("cleanup_codex_managed")).toBe("无 tarvel 改动需清理");
    expect(syncedFiles(profile)).toEqual([ownConfig, null, ownKey]);
    expect(profile.exists("tarvel/my-project.txt")).toBe(true);
    expect(profile.exists(handoffMarker)).toBe(true);
  });

  test.for([catalogFile, handoffMarker])(
    "finishes the rest and fails when %s is in the way",
    async (blocked, { signedIn: app, company, profile }) => {
      await applyConfig(app, company);
      profile.write(`${localFolder}/file`, "");
      rmSync(profile.path(blocked), { force: true });
      mkdirSync(profile.path(`${blocked}/occupied`), { recursive: true });

      await expect(app.invoke("cleanup_codex_managed")).rejects.toThrow("os error");
      expect(profile.read(configFile)).not.toContain("gateway-token");
      expect([authFile, localFolder, handoffMarker].map(profile.exists)).toEqual([false, false, true]);
    },
  );
});

test("uninstalling waits for Codex to close, and then signs out", async ({ signedIn: app, company, profile }) => {
  await applyConfig(app, company);
  profile.write(".tarvel-shim/old", "");
  const managed = syncedFiles(profile);
  const refreshToken = () => app.invoke("keychain_get", { key: "refresh_token" });

  profile.windows.setRunning("Codex.exe");
  await expect(app.invoke("uninstall_tarvel")).rejects.toThrow("CODEX_RUNNING");
  expect(syncedFiles(profile)).toEqual(managed);
  expect(profile.exists(".tarvel-shim/old")).toBe(true);
  expect(await refreshToken()).not.toBeNull();

  profile.windows.setRunning("Codex.exe", false);
  expect(await app.invoke("uninstall_tarvel")).toMatch(/^已清理 Codex 改动/);
  expect(profile.read(configFile)).not.toContain("gateway-token");
  expect(profile.exists(".tarvel-shim")).toBe(false);
  expect(await refreshToken()).toBeNull();
});
