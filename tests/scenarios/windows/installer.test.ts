import {
  appendFileSync,
  cpSync,
  existsSync,
  mkdirSync,
  readdirSync,
  readFileSync,
  statfsSync,
  statSync,
  writeFileSync,
} from "node:fs";
import { basename, dirname, join } from "node:path";
import { codexPrograms } from "../../../packaging/codex";
import { makeInstaller } from "../../../packaging/installer";
import { signRelease } from "../../../packaging/manifest";
import settings from "../../../settings.json" with { type: "json" };
import type { AvailableUpdate, DownloadMessage } from "../../../ui/spine/host";
import { createSigningKey, signatureOf } from "../../support/minisign";
import { forgedUpdates, installUpdate } from "../../support/updates";
import {
  approvalKey,
  codexFiles,
  expect,
  runKey,
  schemeKey,
  test,
  userProfile,
  type Windows,
  windowsProgram,
} from "../../support/wine";

const version = "99.0.0";
const folder = `${userProfile}\\AppData\\Local\\Programs\\tarvel`;
const program = `${folder}\\tarvel.exe`;
const shortcut = `${userProfile}\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Tarvel.lnk`;
const uninstallKey = String.raw`HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\tarvel`;
const patiently = { timeout: 60_000, interval: 250 };

/** Makes the installer, on that machine's drive. */
function makeSetup(windows: Windows, codex: string[]): string {
  const file = windows.path("C:\\tarvel-setup.exe");
  makeInstaller({ file, version, identifier: settings.identifier, codex, compressed: false });
  return file;
}

const installed = (windows: Windows, name = "") => join(windows.path(folder), name);

/** With the real Codex, hundreds of megabytes would go through the installer for nothing. */
function emptyCodex(windows: Windows): string[] {
  const programs = codexPrograms().map((path) => join(windows.home, basename(path)));
  for (const path of programs) writeFileSync(path, "");
  return programs;
}

/** Lists a file as ours, as the version that put it there would have. */
const listAsInstalled = (installation: string, name: string) =>
  appendFileSync(join(installation, "installed-files.txt"), `${name}\r\n`, "utf16le");

/** Names the top folder's contents, deep ones with "/". */
const contents = (top: string) => readdirSync(top, { recursive: true, encoding: "utf8" }).sort();

const installerFolders = ["binaries", "licences", "marketplace", "incoming", "outgoing"];

/** The user's own, in the names that the installer uses and beside them. */
function writeUsersFiles(top: string): string[] {
  const names = ["notes.txt", ...installerFolders.map((name) => `${name}/notes.txt`)];
  for (const name of names) {
    mkdirSync(dirname(join(top, name)), { recursive: true });
    writeFileSync(join(top, name), `${name} 保留`);
  }
  return names;
}

test("it installs silently, upgrades a running copy, and uninstalls without touching the user's data", async ({
  windows,
}) => {
  const setup = makeSetup(windows, codexPrograms());
  expect(await windows.run(setup, "/S")).toMatchObject({ status: 0 });
  expect(readdirSync(installed(windows), { recursive: true })).toEqual(
    expect.arrayContaining([
      "tarvel-automation.exe",
      "tarvel-voice-sidecar.exe",
      ...codexFiles,
      "marketplace/tarvel-curated/.agents/plugins/marketplace.json",
      "licences/openssl.txt",
      "licences/page.txt",
    ]),
  );
  expect(existsSync(installed(windows, "incoming"))).toBe(false);
  expect(existsSync(windows.path(shortcut))).toBe(true);
  expect(await windows.registry(uninstallKey)).toMatchObject({ DisplayVersion: version, InstallLocation: folder });

  const redetection = await windows.run(program, "--tarvel-controlled-ui=redetect-v1");
  expect(redetection.status).toBe(0);
  expect(JSON.parse(redetection.output)).toMatchObject({ schema: "tarvel-controlled-redetect-v1" });
  const report = join(windows.home, "AppData/Local/tarvel/controlled-ui/redetect-v1.json");
  expect(readFileSync(report, "utf8")).toBe(redetection.output);

  await windows.installWebView();
  const old = windows.start(program);
  await old.invoke("keychain_set", { key: "note", value: "保留" });
  await old.invoke("set_autolaunch", { enable: true });
  // As Codex does, something keeps a sidecar running, which therefore cannot be deleted.
  const sidecar = windows.start(`${folder}\\tarvel-automation.exe`, { args: ["mcp"] });
  sidecar.send({ jsonrpc: "2.0", id: 1, method: "ping" });
  await sidecar.nextLine(({ id }) => id === 1);
  const sidecarFile = () => statSync(installed(windows, "tarvel-automation.exe")).ino;
  const oldSidecar = sidecarFile();
  writeFileSync(installed(windows, "marketplace/withdrawn"), "");
  listAsInstalled(installed(windows), "marketplace\\withdrawn");

  expect(await windows.run(setup, "/S")).toMatchObject({ status: 0 });
  expect(await old.exited).toMatchObject({ code: 0 });
  expect(sidecarFile()).not.toBe(oldSidecar);
  expect(existsSync(installed(windows, "marketplace/withdrawn"))).toBe(false);
  await sidecar.stop();

  const upgraded = windows.start(program);
  expect(await upgraded.invoke("keychain_get", { key: "note" })).toBe("保留");
  expect(await upgraded.invoke("autolaunch_is_enabled")).toBe(true);
  expect(await windows.registry(schemeKey)).toHaveProperty("URL Protocol");

  // The uninstaller goes on in a copy of itself, and removes its own entry last.
  await windows.run(`${folder}\\uninstall.exe`, "/S");
  await expect.poll(() => windows.registry(uninstallKey), patiently).toEqual({});
  expect(await upgraded.exited).toMatchObject({ code: 0 });
  for (const key of [runKey, approvalKey, schemeKey]) expect(await windows.registry(key), key).toEqual({});
  expect([installed(windows), windows.path(shortcut)].filter(existsSync)).toEqual([]);
  expect(readFileSync(join(windows.home, ".tarvel/autostart_pref"), "utf8")).toBe("on");
  expect(existsSync(report)).toBe(true);
});

test("a forged update leaves the installed copy as it was, and one that minisign has signed replaces it", async ({
  windows,
  company,
}) => {
  // The headless program stands where the old version would, because it can be given the key of the moment.
  mkdirSync(installed(windows), { recursive: true });
  cpSync(windowsProgram("tarvel-headless"), windows.path(program));
  const isA = (name: string) => readFileSync(windows.path(program)).equals(readFileSync(windowsProgram(name)));
  await windows.installWebView();

  const setup = makeSetup(windows, emptyCodex(windows));
  const key = createSigningKey(join(windows.folder, "key"));
  const release = { downloadUrl: `${company.url}/download`, updaterPublicKey: key.publicKey };
  const content = readFileSync(setup);
  const manifest = signRelease(setup, version, key.secretKeyFile, release);

  const app = windows.start(program, { env: { ALL_PROXY: company.url } });
  await app.invoke("headless|updater_key", { key: key.publicKey });
  for (const { what, content: forged, signature, error } of forgedUpdates(setup, key, version)) {
    await expect(installUpdate(app, company, version, forged, signature), what).rejects.toThrow(error);
    expect([readdirSync(installed(windows)), isA("tarvel-headless")], what).toEqual([["tarvel.exe"], true]);
  }
  const written = () => readdirSync(windows.home, { recursive: true }).filter((name) => name.includes("tarvel-update"));
  expect(written()).toEqual([]);

  company.state.downloads["/tarvel/latest.json"] = manifest;
  const { rid } = await app.invoke<AvailableUpdate>("plugin:updater|check");
  company.state.downloads["/tarvel/tarvel-setup.exe"] = content;
  app.send({ id: 0, cmd: "plugin:updater|download_and_install", args: { rid, channel: 2 } });
  expect(await app.exited).toMatchObject({ code: 0 });
  const messages = app.lines.filter(({ channel }) => channel === 2).map(({ message }) => message as DownloadMessage);
  expect([messages[0], messages.at(-1)]).toEqual([
    { kind: "started", contentLength: content.length },
    { kind: "finished" },
  ]);
  expect(messages.reduce((sum, message) => sum + (message.kind === "progress" ? message.chunkLength : 0), 0)).toBe(
    content.length,
  );

  // Only the new program has a web view that loads a page.
  await expect.poll(() => windows.startupLog(), patiently).toContain("page-load-finished");
  expect(isA("tarvel")).toBe(true);
  expect(await windows.registry(uninstallKey)).toMatchObject({ DisplayVersion: version });
  // The new version removes the installer once it has ended.
  await expect.poll(written, patiently).toEqual([]);
});

test("an install into a folder of the user's, its upgrade and its uninstall keep the user's files there", async ({
  windows,
}) => {
  const tools = `${userProfile}\\Tools`;
  const own = writeUsersFiles(windows.path(tools));
  const setup = makeSetup(windows, emptyCodex(windows));
  for (const run of ["install", "upgrade"])
    expect(await windows.run(setup, "/S", `/D=${tools}`), run).toMatchObject({ status: 0 });
  expect(existsSync(join(windows.path(tools), "tarvel.exe"))).toBe(true);
  expect(own.map((name) => readFileSync(join(windows.path(tools), name), "utf8"))).toEqual(
    own.map((name) => `${name} 保留`),
  );

  await windows.run(`${tools}\\uninstall.exe`, "/S");
  await expect.poll(() => windows.registry(uninstallKey), patiently).toEqual({});
  expect(contents(windows.path(tools))).toEqual([...installerFolders, ...own].sort());
});

test("an unpack that fills the disk, or that is killed, leaves nothing of itself behind", async ({ windows }) => {
  const disk = windows.smallDrive(12);
  const copy = join(disk, "tarvel");
  mkdirSync(copy);
  cpSync(windowsProgram("tarvel-headless"), join(copy, "tarvel.exe"));
  writeUsersFiles(copy);
  const before = contents(copy);
  const setup = makeSetup(windows, emptyCodex(windows));

  expect((await windows.run(setup, "/S", "/D=E:\\tarvel")).status).not.toBe(0);
  expect(contents(copy)).toEqual(before);

  // Showing its progress, it waits for the user to give up on the full disk, and is killed there.
  const killWhileUnpacking = async () => {
    const stuck = windows.run(setup, "/P", "/D=E:\\tarvel");
    await expect.poll(() => statfsSync(disk).bavail, patiently).toBe(0);
    await windows.run("taskkill", "/F", "/IM", "tarvel-setup.exe");
    await stuck;
    expect(contents(copy)).not.toEqual(before);
  };
  await killWhileUnpacking();
  expect((await windows.run(setup, "/S", "/D=E:\\tarvel")).status).not.toBe(0);
  expect(contents(copy)).toEqual(before);

  await killWhileUnpacking();
  windows.start("E:\\tarvel\\tarvel.exe");
  await expect.poll(() => contents(copy), patiently).toEqual(before);
});

test("a swap that another program stops puts the old version back, and starts it again", async ({ windows }) => {
  const setup = makeSetup(windows, emptyCodex(windows));
  expect(await windows.run(setup, "/S")).toMatchObject({ status: 0 });
  await windows.installWebView();
  const before = contents(installed(windows));
  const oldProgram = statSync(windows.path(program)).ino;
  await windows.holdOpen(`${folder}\\licences\\page.txt`);
  const old = windows.start(program);
  const pageLoads = () => windows.startupLog().split("page-load-finished").length - 1;
  await expect.poll(pageLoads, patiently).toBe(1);

  // As Tarvel runs it for an update. The copy that it starts again answers through the installer's input and output.
  const installer = windows.start(setup, { args: ["/P", "/R"] });
  expect(await old.exited).toMatchObject({ code: 0 });
  await expect.poll(pageLoads, patiently).toBe(2);
  expect([statSync(windows.path(program)).ino, contents(installed(windows))]).toEqual([oldProgram, before]);
  expect(await installer.invoke("plugin:updater|not_installed")).toBe(version);
  // Its window stays open on the reason until Windows halts.
  await installer.kill();
});

test("a second update starts while the installer of one that failed still shows why", async ({ windows, company }) => {
  mkdirSync(installed(windows, "licences"), { recursive: true });
  cpSync(windowsProgram("tarvel-headless"), windows.path(program));
  writeFileSync(installed(windows, "licences/page.txt"), "");
  await windows.holdOpen(`${folder}\\licences\\page.txt`);
  const setup = makeSetup(windows, emptyCodex(windows));
  const key = createSigningKey(join(windows.folder, "key"));
  const signature = signatureOf(setup, key, "-t", `version:${version}`);
  // The installer of a swap that failed may still be putting the old files back, which takes them away for a moment.
  const isTheOldProgram = () =>
    readFileSync(windows.path(program)).equals(readFileSync(windowsProgram("tarvel-headless")));
  const update = async () => {
    await expect.poll(isTheOldProgram).toBe(true);
    const app = windows.start(program, { env: { ALL_PROXY: company.url } });
    await app.invoke("headless|updater_key", { key: key.publicKey });
    // It hands over and goes before it can answer.
    const handedOver = installUpdate(app, company, version, readFileSync(setup), signature);
    await expect(handedOver).rejects.toThrow("ended with status 0");
  };

  await update();
  await update();
  await expect.poll(isTheOldProgram).toBe(true);
});
