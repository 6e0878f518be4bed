import { mkdirSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { basename, join } from "node:path";
import { codexPrograms } from "../../packaging/codex";
import type { Headless } from "../support/headless";
import { programPath } from "../support/programs";
import { describe, expect, test } from "../support/scenario";

const storeApp = { installed: true, version: "26.527.31326", running: false, auto_update: true };
const noApp = { installed: false, version: null, running: false, auto_update: true };

async function trayText(app: Headless): Promise<string | undefined> {
  const menu = await app.invoke<{ id: string; text: string }[]>("headless|tray_menu");
  return menu.find((item) => item.id === "tray_codex")?.text;
}

describe("finding the agent", () => {
  test("takes the first line that `where` prints", async ({ profile, startApp }) => {
    profile.windows.setWhere("codex", ["", "  /opt/张三/codex ", "/opt/other/codex"]);
    expect(await startApp().nextEvent("codex-prewarm")).toEqual({ ready: true, path: "/opt/张三/codex" });
  });

  test("copies the Store's agent out of its package, and drops older copies", async ({ profile, startApp }) => {
    const { windows } = profile;
    const copy = `${basename(windows.installStoreApp())}.exe`;
    const cache = join(profile.localAppData, "tarvel/codex-cli-cache");
    mkdirSync(join(cache, "folder.exe"), { recursive: true });
    for (const name of ["older.EXE", "notes.txt"]) writeFileSync(join(cache, name), "");
    windows.setWhere("codex.exe", ["C:\\Users\\me\\AppData\\Local\\Microsoft\\WindowsApps\\codex.exe"]);

    expect(await startApp().nextEvent("codex-prewarm")).toEqual({ ready: true, path: join(cache, copy) });
    expect(readdirSync(cache).sort()).toEqual([copy, "folder.exe", "notes.txt"]);
    expect(windows.calls("where")).toEqual([["codex.exe"]]);
  });

  test("leaves nothing of a copy that failed, and tries again next time", async ({ profile, startApp }) => {
    const { windows } = profile;
    const original = join(windows.installStoreApp(), "app/resources/codex.exe");
    windows.setWhere("codex", []);
    rmSync(original);
    mkdirSync(original);

    expect(await startApp().nextEvent("codex-prewarm")).toEqual({ ready: false, path: null });
    expect(readdirSync(join(profile.localAppData, "tarvel/codex-cli-cache"))).toEqual([]);

    rmSync(original, { recursive: true });
    windows.installStoreApp();
    expect(await startApp().nextEvent("codex-prewarm")).toMatchObject({ ready: true });
  });
});

describe("status", () => {
  test("remembers what is installed until asked to look again, but never what runs", async ({ app, profile }) => {
    expect(await app.nextEvent("codex-status")).toEqual(storeApp);
    profile.windows.installStoreApp({ family: "OpenAI.Codex_impostor00000" });
    profile.windows.setRunning("ChatGPT.exe");

    expect(await app.invoke("codex_status")).toEqual({ ...storeApp, running: true });
    expect(await app.invoke("redetect_codex")).toEqual({ ...noApp, running: true });
    expect(await app.invoke("codex_running")).toBe(true);
  });

  test.for([
    ["--tarvel-codex-onboarding=installed", { ...storeApp, version: "acceptance-fixture" }],
    ["--tarvel-codex-onboarding=fallback", noApp],
    ["--tarvel-models-interaction=control", { installed: true, version: "unknown", running: true, auto_update: false }],
  ] as const)("is fixed under %s", async ([argument, status], { startApp }) => {
    expect(await startApp({ args: [argument] }).invoke("codex_status")).toEqual(status);
  });
});

describe("the tray's Codex item", () => {
  const click = (app: Headless) => app.invoke("headless|tray_click", { id: "tray_codex" });

  test("starts the Store app, and then raises its window", async ({ app, profile: { windows } }) => {
    await click(app);
    await app.nextEvent<typeof storeApp>("codex-status", (status) => status.running);
    expect(await trayText(app)).toBe("呼出 Codex 窗口");

    await click(app);
    await expect
      .poll(() => windows.calls("powershell").filter((call) => call[3]?.includes("AppActivate")))
      .toHaveLength(1);
    expect(windows.calls("explorer.exe")).toEqual([["shell:AppsFolder\\OpenAI.Codex_2p2nqsd0c76g0!App"]]);

    windows.setFailing("powershell");
    await click(app);
    await expect.poll(() => app.stderr).toContain("tray Codex action failed: 未找到可聚焦的 Codex 窗口");
  });

  test("leaves the window free while it asks the tools about Codex", async ({ app, profile }) => {
    const held = profile.holdTool("tasklist");
    await click(app);
    await held.arrived;
    await app.invoke("app_install_status");
    held.release();
    await expect.poll(() => profile.windows.calls("explorer.exe")).toHaveLength(1);
  });

  test("opens the Store page unless the Store app is installed", async ({ profile: { windows }, startApp }) => {
    windows.removeStoreApp();
    windows.setRunning("Codex.exe");
    const app = startApp();
    await app.nextEvent("codex-status");
    expect(await trayText(app)).toBe("安装 Codex");

    await click(app);
    const opened = { stage: "opened", downloaded: 0, total: null, path: null, error: null };
    expect(await app.nextEvent("codex-install-progress")).toEqual(opened);
    expect(windows.calls("cmd")).toEqual([["/C", "start", "", "ms-windows-store://pdp/?ProductId=9PLM9XGG6VKS"]]);

    windows.setFailing("cmd");
    expect(await app.invokeForEvent("install_codex", {}, "codex-install-progress")).toMatchObject({
      stage: "failed",
      error: expect.stringContaining("无法打开 Microsoft Store"),
    });
  });
});

describe("starting the desktop app", () => {
  test("falls back on a standalone app outside WindowsApps", async ({ app, profile: { windows } }) => {
    windows.removeStoreApp();
    windows.setWhere("Codex.exe", ["C:\\Program Files\\WindowsApps\\Codex.exe"]);
    await expect(app.invoke("launch_codex")).rejects.toThrow("未找到可启动的 Codex/ChatGPT");

    // What cannot be read as a program is not started as the app: one that is gone, or a text file.
    const notes = join(windows.folder, "notes.exe");
    writeFileSync(notes, "ChatGPT\n");
    windows.setWhere("ChatGPT.exe", [join(windows.folder, "gone.exe"), notes]);
    await expect(app.invoke("launch_codex")).rejects.toThrow("未找到可启动的 Codex/ChatGPT");

    // One that is a program and cannot be started: here, a script that may not be run.
    const locked = join(windows.folder, "locked.exe");
    writeFileSync(locked, "#!/bin/sh\n", { mode: 0o644 });
    windows.setWhere("ChatGPT.exe", [locked]);
    await expect(app.invoke("launch_codex")).rejects.toThrow(/^启动独立版应用失败: .+/);

    windows.installStandaloneApp("ChatGPT.exe");
    await app.invoke("launch_codex");
    await expect.poll(() => windows.calls("ChatGPT.exe")).toEqual([[]]);
  });

  test.for(["Store", "standalone"] as const)(
    "a restart ends the %s app and the ChatGPT app, and no agent",
    async (kind, { app, profile: { windows } }) => {
      const agents = [programPath("codex"), codexPrograms()[0] as string];
      let program = join(windows.installStoreApp(), "app/Codex.exe");
      if (kind === "standalone") {
        windows.removeStoreApp();
        program = windows.installStandaloneApp("Codex.exe");
        windows.setWhere("Codex.exe", [programPath("codex"), program]);
      }
      const [first, second] = [program, program].map((path) => windows.startProgram(path));
      for (const agent of agents) windows.startProgram(agent);
      windows.setRunning("ChatGPT.exe");

      await app.invoke("restart_codex");
      const paths = () => windows.processes().map(({ path }) => path);
      await expect.poll(() => paths().sort(), { timeout: 10_000 }).toEqual([...agents, program].sort());
      expect(windows.calls("taskkill")).toEqual([
        ["/PID", first, "/PID", second, "/F"],
        ["/IM", "ChatGPT.exe", "/F"],
      ]);
    },
  );
});

test("the user's own agent on the search path is never started, ended or counted as the app", async ({
  app,
  profile: { windows },
}) => {
  // A Windows build, which `where Codex.exe` finds as Windows does.
  const agent = windows.installCommandLineAgent(codexPrograms()[0] as string);
  const session = windows.startProgram(agent);
  windows.removeStoreApp();
  // A restart, which ends only what runs, has nothing to do then.
  expect(await app.invoke("codex_running")).toBe(false);
  await expect(app.invoke("launch_codex")).rejects.toThrow("未找到可启动的 Codex/ChatGPT");

  const desktop = windows.installStandaloneApp("Codex.exe");
  windows.setWhere("Codex.exe", [agent, desktop]);
  await app.invoke("launch_codex");
  const started = () => windows.processes().find(({ path }) => path === desktop)?.pid;
  await expect.poll(started).toBeDefined();
  const first = started();
  expect(windows.calls("Codex.exe")).toEqual([[]]);
  expect(await app.invoke("codex_running")).toBe(true);

  await app.invoke("restart_codex");
  const restarted = () => ![undefined, first].includes(started());
  await expect.poll(restarted, { timeout: 10_000 }).toBe(true);
  expect(windows.calls("Codex.exe")).toEqual([[], []]);
  expect(windows.calls("taskkill")).toEqual([
    ["/PID", first, "/F"],
    ["/IM", "ChatGPT.exe", "/F"],
  ]);
  expect(windows.processes()).toContainEqual({ pid: session, path: agent });
});

test.for([
  [[], { timed_out: false, error: "unsupported platform" }],
  [["--tarvel-codex-onboarding=timeout"], { timed_out: true, error: "timeout" }],
  [["--tarvel-codex-onboarding=fallback"], { timed_out: false, error: "unavailable" }],
] as const)("a direct download is never offered (%j)", async ([args, reason], { startApp }) => {
  const answer = await startApp({ args: [...args] }).invoke("codex_download_preflight");
  expect(answer).toEqual({ reachable: false, ...reason });
});
