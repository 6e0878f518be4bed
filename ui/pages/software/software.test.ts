import { expect, test } from "vitest";
import { codexState } from "@/spine/codex/status";
import { initialAppData } from "@/spine/data/app-data";
import type { CodexUpdateCheck } from "@/spine/records";
import { createStore } from "@/spine/store";
import { setLanguage } from "@/translations/language";
import { fakePage } from "../../../tests/support/fake-page";
import { saveAgentsMd, saveWorkdir, switchLoginMode, toggleAutoUpdate } from "./changes";
import { createOperations } from "./operations";
import { followSyncs, loadSettings } from "./settings";
import { codexRow, mirrorText, offeredDownload } from "./versions";

setLanguage("en");

const codex = { installed: true, version: "1.2.0", running: false, autoUpdate: true };
const check = (change: Partial<CodexUpdateCheck>): CodexUpdateCheck => ({
  installed: "1.2.0",
  latest: "1.3.0",
  update_available: true,
  download_url: "https://mirror.example/codex.msix",
  official_url: null,
  mirror_available: true,
  platform: "win-x64",
  ...change,
});

test.each([
  ["no status yet", { ...codex, version: "" }, undefined, {}],
  ["no Codex", { ...codex, installed: false }, check({ installed: null }), {}],
  ["nothing checked", codex, null, { version: "1.2.0" }],
  ["an update", codex, check({}), { version: "1.2.0", newer: { latest: "1.3.0", available: true } }],
  ["the latest", codex, check({ latest: "1.2.0", update_available: false }), { newer: { available: false } }],
])("the Codex row with %s", (_case, status, mirror, row) => {
  expect(codexRow(status, mirror)).toMatchObject(row);
});

test("the mirror's line and its download", () => {
  expect(mirrorText(null)).toBe("Version info unavailable");
  expect(mirrorText(check({ installed: "1.0", latest: null }))).toBe("Installed 1.0 · latest ?");
  expect(mirrorText(check({ installed: null }))).toBe("Not installed · latest 1.3.0");
  expect(offeredDownload(check({ update_available: false }))).toBeUndefined();
  expect(offeredDownload(check({ installed: null, update_available: false }))).toBe(
    "https://mirror.example/codex.msix",
  );
});

test("what the page reads is kept, and a failed read keeps what was there", async () => {
  let policy = () => Promise.resolve({ allowed: false });
  const page = fakePage({
    get_chatgpt_login: () => true,
    chatgpt_policy: () => policy(),
    get_agents_md: () => null,
    get_codex_workdir: () => "/work",
    handoff_visible: () => Promise.reject("no home"),
    codex_mirror_update_check: () => Promise.reject("offline"),
  });
  const data = createStore(initialAppData());
  loadSettings(data);
  await page.pass();
  expect(data.get().codexSettings).toEqual({
    chatgptLogin: true,
    personalChatgptAllowed: false,
    agentsMd: "",
    workdir: "/work",
    mirror: null,
  });

  followSyncs(data);
  await page.pass();
  policy = () => Promise.reject("admin down");
  page.emit("config-applied", { ok: true });
  await page.pass();
  expect(page.callsOf("get_chatgpt_login")).toHaveLength(2);
  expect(data.get().codexSettings.personalChatgptAllowed).toBe(false);
});

test("a change shows what the program read back, and a refused change leaves the mode", async () => {
  let chosen = false;
  let refusal: string | undefined = "policy forbids it";
  const page = fakePage({
    set_chatgpt_login: ({ enabled }) => {
      if (refusal) return Promise.reject(refusal);
      chosen = enabled === true;
    },
    get_chatgpt_login: () => chosen,
  });
  const data = createStore(initialAppData());
  await expect(switchLoginMode(data)).rejects.toBe("policy forbids it");
  expect(data.get().codexSettings.chatgptLogin).toBeUndefined();

  refusal = undefined;
  expect(await switchLoginMode(data)).toMatchObject({ enabled: true });
  expect(data.get().codexSettings.chatgptLogin).toBe(true);
  expect(page.callsOf("apply_codex_config")).toEqual([]);

  expect(await switchLoginMode(data)).toMatchObject({ enabled: false });
  expect(data.get().codexSettings.chatgptLogin).toBe(false);
  expect(page.callsOf("apply_codex_config")).toHaveLength(1);
});

test("the texts are saved as typed, and a folder of blanks is not sent", async () => {
  const page = fakePage({
    get_agents_md: () => "be brief",
    set_codex_workdir: ({ path }) => `Codex 工作目录 → ${path}`,
    get_codex_workdir: () => "/home/ada/work",
  });
  const data = createStore(initialAppData());
  await saveAgentsMd(data, "  be brief\n");
  await saveAgentsMd(data, "");
  expect(page.callsOf("set_agents_md")).toEqual([{ content: "  be brief\n" }, { content: "" }]);
  expect(data.get().codexSettings.agentsMd).toBe("be brief");

  expect(await saveWorkdir(data, "  \t")).toBeUndefined();
  expect(page.callsOf("set_codex_workdir")).toEqual([]);
  expect(await saveWorkdir(data, " ~/work ")).toBe("Codex 工作目录 → ~/work");
  expect(data.get().codexSettings.workdir).toBe("/home/ada/work");
});

test("taking over Codex's updates shows the status read afterwards", async () => {
  const status = { installed: true, version: "1.2.0", running: false, auto_update: true };
  fakePage({ codex_status: () => ({ ...status, auto_update: false }) });
  codexState.update({ status });
  await toggleAutoUpdate(true);
  expect(codexState.get().status?.auto_update).toBe(false);

  fakePage({ set_codex_auto_update: () => Promise.reject("Store manages it") });
  await expect(toggleAutoUpdate(false)).rejects.toBe("Store manages it");
  expect(codexState.get().status?.auto_update).toBe(false);
});

test("the defaults wait for Codex to quit, and run when it has", async () => {
  let running = true;
  const page = fakePage({
    codex_running: () => running,
    apply_codex_recommended_defaults: () => "推荐默认已是当前值，无需改动",
  });
  const operations = createOperations(createStore(initialAppData()));
  await operations.applyRecommended();
  expect(operations.state.get()).toMatchObject({ panel: { operation: "recommended", stage: "close" } });
  await operations.confirm();
  expect(operations.state.get()).toMatchObject({ panel: { stage: "close" }, stillRunning: true });
  expect(page.callsOf("apply_codex_recommended_defaults")).toEqual([]);

  running = false;
  await operations.confirm();
  const { panel, busy, message } = operations.state.get();
  expect([panel, busy, message?.()]).toEqual([undefined, false, "推荐默认已是当前值，无需改动"]);
});

test("a clean-up confirmed while Codex starts waits, and then warns of the hand-off", async () => {
  let running = false;
  const page = fakePage({
    codex_running: () => running,
    cleanup_codex_managed: () => "已清理：auth.json stub",
    handoff_visible: () => true,
  });
  const data = createStore(initialAppData());
  const operations = createOperations(data);
  await operations.cleanUp();
  expect(operations.state.get().panel).toEqual({ operation: "cleanup", stage: "confirm" });
  running = true;
  await operations.confirm();
  expect(operations.state.get()).toMatchObject({ panel: { stage: "close" }, stillRunning: false });

  running = false;
  await operations.confirm();
  expect(page.callsOf("cleanup_codex_managed")).toHaveLength(1);
  expect(operations.state.get().message?.()).toBe("已清理：auth.json stub");
  expect(data.get().codexSettings.handoff).toBe(true);
});

test.each([
  ["CODEX_RUNNING", /^Codex \/ ChatGPT is running\. Fully quit it/],
  [{ message: "disk full" }, /^Cleanup failed: disk full$/],
])("a clean-up refused with %j says so", async (refusal, text) => {
  fakePage({ cleanup_codex_managed: () => Promise.reject(refusal), codex_running: () => false });
  const data = createStore(initialAppData());
  const operations = createOperations(data);
  await operations.cleanUp();
  await operations.confirm();
  expect(operations.state.get().message?.()).toMatch(text);
  expect(data.get().codexSettings.handoff).toBeUndefined();
});
