import { execFileSync } from "node:child_process";
import { cpSync, existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import packageJson from "../../../package.json" with { type: "json" };
import settings from "../../../settings.json" with { type: "json" };
import type { Headless } from "../../support/headless";
import {
  approvalKey,
  expect,
  runKey,
  schemeKey,
  test,
  userProfile,
  type Windows,
  webViewDouble,
  windowsProgram,
} from "../../support/wine";

interface State {
  shown: boolean;
  inTray: boolean;
  menu: string[];
  webView: { size: number[]; documentScript: string };
}

const origin = "http://tarvel.localhost";
const program = `${userProfile}\\我的 程序\\tarvel.exe`;

const state = (app: Headless) => app.invoke<State>("double|state");
const user = (app: Headless, does: string) => app.invoke("double|user", { does });
const becomes = (app: Headless, expected: Partial<State>) => expect.poll(() => state(app)).toMatchObject(expected);

async function startTarvel(windows: Windows, env: NodeJS.ProcessEnv = {}, ...args: string[]): Promise<Headless> {
  cpSync(windowsProgram("tarvel"), windows.path(program));
  await windows.installWebView();
  const app = windows.start(program, { args, env });
  await becomes(app, { inTray: true });
  return app;
}

test("the program is a GUI program that describes itself and needs only the system's libraries", () => {
  const headers = execFileSync("x86_64-w64-mingw32-objdump", ["-p", windowsProgram("tarvel")], { maxBuffer: 2 ** 28 });
  const libraries = [...String(headers).matchAll(/DLL Name: (\S+)\.dll/g)].map(([, name]) => name?.toLowerCase());
  const system =
    "advapi32 bcrypt comdlg32 crypt32 iphlpapi kernel32 msvcrt mswsock normaliz ole32 shell32 shlwapi user32 ws2_32";
  expect(system.split(" ")).toEqual(expect.arrayContaining(libraries));
  expect(String(headers)).toContain("(Windows GUI)");

  const bytes = readFileSync(windowsProgram("tarvel"));
  for (const text of ['level="asInvoker"', "PerMonitorV2", "longPathAware"])
    expect(bytes.includes(text), text).toBe(true);
  expect(bytes.includes(`ProductVersion\0${packageJson.version}`, 0, "utf16le")).toBe(true);
});

test("the web view is created, gets its assets, and takes commands only from our own page", async ({ windows }) => {
  const app = await startTarvel(windows);
  expect(await state(app)).toMatchObject({
    title: "Tarvel",
    shown: true,
    webView: {
      foundThrough: "registry",
      runtimeType: "installed",
      dataFolder: `${userProfile}\\AppData\\Local\\${settings.identifier}`,
      browserArguments: "",
      url: `${origin}/index.html`,
      documentScript: expect.stringMatching(/__TARVEL_BRIDGE__.*__TARVEL_BOOT__/s),
      size: [960, 640],
      focused: true,
      developerTools: false,
    },
  });
  await expect.poll(() => windows.startupLog()).toMatch(/window-built.*page-load-finished/s);

  expect(await app.invoke("double|request", { uri: `${origin}/tarvel-mark.svg?v=1` })).toMatchObject({
    status: 200,
    headers: "Content-Type: image/svg+xml",
    body: expect.stringContaining("</svg>"),
  });
  expect(await app.invoke("double|request", { uri: `${origin}/` })).toMatchObject({
    body: expect.stringContaining("正在启动"),
  });

  await app.invoke("keychain_set", { key: "note", value: "密钥 🔑" });
  expect(await app.invoke("keychain_get", { key: "note" })).toBe("密钥 🔑");
  for (const foreign of [
    "https://other.example",
    `${origin}.other.example`,
    `${origin}:8080`,
    `${origin}@other.example`,
  ]) {
    await expect(app.invoke("keychain_get", { key: "note" }, foreign), foreign).rejects.toThrow("not allowed");
  }

  const [microphone, camera] = [1, 2];
  const [ask, allow, deny] = [0, 1, 2];
  expect(await app.invoke("double|permission", { uri: `${origin}/`, kind: microphone })).toBe(allow);
  expect(await app.invoke("double|permission", { uri: "https://other.example/", kind: microphone })).toBe(deny);
  expect(await app.invoke("double|permission", { uri: `${origin}/`, kind: camera })).toBe(ask);
  expect(await app.invoke("double|new_window")).toEqual({ handled: true });

  await user(app, "shrink");
  expect((await state(app)).webView.size).toEqual([720, 480]);
});

test("the window hides on close, and lives in the tray until the user quits there", async ({ windows }) => {
  const app = await startTarvel(windows);
  for (const away of ["close", "minimise"]) {
    await user(app, away);
    await becomes(app, { shown: false });
    await user(app, "left-click tray");
    await becomes(app, { shown: true });
  }
  await user(app, "restart explorer");
  await becomes(app, { inTray: true });

  await user(app, "right-click tray");
  await becomes(app, { menu: ["打开 tarvel 主窗口", "安装 Codex", "", "检查 tarvel 更新", "", "退出 tarvel"] });
  await user(app, "up");
  await user(app, "enter");
  expect(await app.exited).toMatchObject({ code: 0 });
});

test("started at sign-in it draws its page unseen, and a second launch with a link brings it up", async ({
  windows,
}) => {
  const app = await startTarvel(windows, {}, "--autostart");
  expect(await state(app)).toMatchObject({
    shown: false,
    webView: { drawing: true, focused: false, size: [960, 640] },
  });
  await app.invoke("plugin:event|listen", { event: "deep-link://new-url" });

  expect(await windows.registry(`${schemeKey}\\shell\\open\\command`)).toEqual({ "@": `"${program}" "%1"` });
  expect(await windows.run(program, "tarvel://auth?code=42")).toMatchObject({ status: 0 });
  expect(await app.nextEvent("deep-link://new-url")).toEqual(["tarvel://auth?code=42"]);
  await becomes(app, { shown: true });
});

test("start at sign-in goes on at the first start, and follows the user and Task Manager", async ({ windows }) => {
  const app = await startTarvel(windows);
  await expect.poll(() => app.invoke("autolaunch_is_enabled")).toBe(true);
  expect(await windows.registry(runKey)).toEqual({ tarvel: `"${program}" --autostart` });

  await windows.run(
    "reg",
    "add",
    approvalKey,
    "/v",
    "tarvel",
    "/t",
    "REG_BINARY",
    "/d",
    "030000001122334455667788",
    "/f",
  );
  expect(await app.invoke("autolaunch_is_enabled")).toBe(false);
  await app.invoke("set_autolaunch", { enable: true });
  expect(await app.invoke("autolaunch_is_enabled")).toBe(true);

  await app.invoke("set_autolaunch", { enable: false });
  expect(await app.invoke("autolaunch_is_enabled")).toBe(false);
  expect(await windows.registry(runKey)).toEqual({});
});

const debugging = "--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection --remote-debugging-port=9222";
const policyKey = String.raw`Software\Policies\Microsoft\Edge\WebView2`;

/** Sets a WebView2 policy for the program named `app`, as the tools of an IT department do. */
const setPolicy = (windows: Windows, hive: string, setting: string, app: string, data: string, type = "REG_SZ") =>
  windows.run("reg", "add", `${hive}\\${policyKey}\\${setting}`, "/v", app, "/t", type, "/d", data, "/f");

test("a loader beside the program is preferred, and gets the debugging arguments", async ({ windows }) => {
  cpSync(windowsProgram("tarvel"), windows.path(program));
  cpSync(webViewDouble, windows.path(program.replace("tarvel.exe", "WebView2Loader.dll")));
  await windows.installWebView();
  const app = windows.start(program, { env: { TARVEL_ACTIVITY_ACCEPTANCE: "true" } });
  expect(await state(app)).toMatchObject({ webView: { foundThrough: "loader", browserArguments: debugging } });
});

test("without the loader, the administrators' browser arguments follow ours, and an empty data folder keeps ours", async ({
  windows,
}) => {
  await setPolicy(windows, "HKLM", "AdditionalBrowserArguments", "*", "--proxy-server=proxy.example:8080");
  const app = await startTarvel(windows, { TARVEL_ACTIVITY_ACCEPTANCE: "true", WEBVIEW2_USER_DATA_FOLDER: "" });
  expect(await state(app)).toMatchObject({
    webView: {
      foundThrough: "registry",
      browserArguments: `${debugging} --proxy-server=proxy.example:8080`,
      dataFolder: `${userProfile}\\AppData\\Local\\${settings.identifier}`,
    },
  });
});

test("without the loader, the administrators' fixed-version runtime and data folder are used, as IT tools write them", async ({
  windows,
}) => {
  cpSync(windowsProgram("tarvel"), windows.path(program));
  cpSync(webViewDouble, windows.path("C:\\固定\\EBWebView\\x64\\EmbeddedBrowserWebView.dll"));
  const folder = String.raw`"%SystemDrive%\固定"`;
  await setPolicy(windows, "HKLM", "BrowserExecutableFolder", "tarvel.exe", folder, "REG_EXPAND_SZ");
  const app = windows.start(program, { env: { WEBVIEW2_USER_DATA_FOLDER: "网页数据" } });
  expect(await state(app)).toMatchObject({
    webView: {
      foundThrough: "registry",
      runtimeType: "fixed version",
      dataFolder: program.replace("tarvel.exe", "网页数据"),
    },
  });
});

test("the administrators' data folder on a share, or with a root of its own, is where the runtime keeps its profile", async ({
  windows,
}) => {
  cpSync(windowsProgram("tarvel"), windows.path(program));
  await windows.installWebView();
  const profiles = windows.share("fileserver", "profiles");
  const roaming = String.raw`\\fileserver\profiles\%USERNAME%\wv`;
  await setPolicy(windows, "HKLM", "UserDataFolder", "tarvel.exe", roaming, "REG_EXPAND_SZ");
  const cases: [NodeJS.ProcessEnv, string, string][] = [
    [{}, String.raw`\\fileserver\profiles\张三\wv`, join(profiles, "张三/wv")],
    [
      { WEBVIEW2_USER_DATA_FOLDER: String.raw`\\fileserver\profiles\共用\wv` },
      String.raw`\\fileserver\profiles\共用\wv`,
      join(profiles, "共用/wv"),
    ],
    [
      { WEBVIEW2_USER_DATA_FOLDER: String.raw`\\?\C:\网页数据` },
      String.raw`\\?\C:\网页数据`,
      windows.path("C:\\网页数据"),
    ],
  ];
  for (const [env, told, folder] of cases) {
    const app = windows.start(program, { env });
    expect(await state(app)).toMatchObject({ webView: { dataFolder: told } });
    expect(existsSync(join(folder, "EBWebView")), told).toBe(true);
    await app.kill();
  }
});

test("a fixed-version runtime on a share, or named with a root of its own, is loaded from there", async ({
  windows,
}) => {
  cpSync(windowsProgram("tarvel"), windows.path(program));
  const runtimes = windows.share("fileserver", "runtimes");
  cpSync(webViewDouble, join(runtimes, "固定/EBWebView/x64/EmbeddedBrowserWebView.dll"));
  cpSync(webViewDouble, windows.path("C:\\固定\\EBWebView\\x64\\EmbeddedBrowserWebView.dll"));
  await setPolicy(windows, "HKLM", "BrowserExecutableFolder", "tarvel.exe", String.raw`"\\fileserver\runtimes\固定"`);
  for (const env of [{}, { WEBVIEW2_BROWSER_EXECUTABLE_FOLDER: String.raw`\\?\C:\固定` }]) {
    const app = windows.start(program, { env });
    expect(await state(app)).toMatchObject({ webView: { foundThrough: "registry", runtimeType: "fixed version" } });
    await app.kill();
  }
});

test("the administrators' browser arguments reach the runtime as they wrote them, quotes and all", async ({
  windows,
}) => {
  cpSync(windowsProgram("tarvel"), windows.path(program));
  await windows.installWebView();
  for (const written of [
    '"--proxy-server=http://proxy.corp:8080" "--auth-server-allowlist=*.corp.example"',
    '"--user-agent=Corp Browser"',
  ]) {
    await setPolicy(windows, "HKLM", "AdditionalBrowserArguments", "tarvel.exe", written);
    const app = windows.start(program);
    expect(await state(app)).toMatchObject({ webView: { browserArguments: written } });
    await app.kill();
  }
});

test("a runtime that the administrators' settings rule out is named with the setting, and nothing is loaded", async ({
  windows,
}) => {
  cpSync(windowsProgram("tarvel"), windows.path(program));
  await windows.installWebView();
  const edge = String.raw`C:\Program Files (x86)\Microsoft\Edge\Application\120.0.2210.91`;
  cpSync(webViewDouble, windows.path(`${edge}\\EBWebView\\x64\\EmbeddedBrowserWebView.dll`));
  await setPolicy(windows, "HKCU", "BrowserExecutableFolder", "*", "C:\\没有");
  const cases: [NodeJS.ProcessEnv, string][] = [
    [
      { WEBVIEW2_BROWSER_EXECUTABLE_FOLDER: edge },
      `The variable WEBVIEW2_BROWSER_EXECUTABLE_FOLDER names ${edge}, the folder of the Microsoft Edge browser, which is no WebView2 Runtime. Tell your IT department about this setting. (0x80070032)`,
    ],
    [
      {},
      `The policy HKEY_CURRENT_USER\\${policyKey}\\BrowserExecutableFolder (value *) names C:\\没有 as the WebView2 Runtime, and there is none there. Tell your IT department about this setting. (0x80070002)`,
    ],
    [
      { WEBVIEW2_BROWSER_EXECUTABLE_FOLDER: "", WEBVIEW2_RELEASE_CHANNELS: "1, 3" },
      'The variable WEBVIEW2_RELEASE_CHANNELS is "1, 3", which leaves out the channel of the WebView2 Runtime installed here.',
    ],
  ];
  for (const [env, text] of cases) {
    const app = windows.start(program, { env });
    await expect.poll(() => app.stderr).toContain(text);
    await app.kill();
  }
});

test("without the runtime it logs the failure and tells the user what to install", async ({ windows }) => {
  const app = windows.start(windowsProgram("tarvel"));
  await expect.poll(() => app.stderr).toContain("WebView2 Runtime is missing");
  expect(windows.startupLog()).toContain("window-build-failed");
  // The main window was never shown, so the one in view is the message.
  execFileSync("xdotool", ["search", "--sync", "--onlyvisible", "--name", "^Tarvel$"], {
    env: windows.env,
    timeout: 10_000,
  });
  await app.kill();
});
