import { existsSync, mkdirSync, readdirSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { parse } from "smol-toml";
import { commandRoadChecks } from "../../support/command-road";
import { applyConfig, authFile, catalogFile, configFile, handoffMarker } from "../../support/sync";
import { codexFiles, describe, expect, test, userProfile, windowsProgram } from "../../support/wine";

describe("the command road", () => {
  test.for(commandRoadChecks)("%s", ([, check], { windows }) =>
    check(windows.start(windowsProgram("tarvel-headless"))),
  );
});

test("it signs in, syncs and cleans up in a home with a Chinese name", async ({ windows, company }) => {
  const file = (name: string) => join(windows.home, name);
  const ownProject = "[projects.'C:\\项目']\r\ntrust_level = \"trusted\"\r\n";
  mkdirSync(file(".codex"));
  writeFileSync(file(configFile), ownProject, { mode: 0o600 });
  const app = windows.start(windowsProgram("tarvel-headless"));

  await app.signIn(company);
  company.expireAccessTokens();
  expect(await applyConfig(app, company)).toMatchObject({ base_url: company.gatewayUrl });

  const synced = readFileSync(file(configFile), "utf8");
  expect(synced).toContain(company.state.activeWorkspace.gatewayToken);
  expect(parse(synced)).toMatchObject({
    model_catalog_json: `${userProfile}\\${catalogFile.replace("/", "\\")}`,
    mcp_servers: { "tarvel-automation": { command: expect.stringMatching(/\\tarvel-automation\.exe$/) } },
    projects: { "C:\\项目": { trust_level: "trusted" } },
  });
  // Wine shows the access list as the file's mode, with the system account's access among the group's bits.
  for (const name of [configFile, authFile]) expect(statSync(file(name)).mode & 0o007, name).toBe(0);

  expect(await app.invoke("cleanup_codex_managed")).toContain("已清理");
  expect(readFileSync(file(configFile), "utf8")).toBe(ownProject);
  expect([catalogFile, authFile, handoffMarker].map(file).map(existsSync)).toEqual([false, false, true]);
  expect(readdirSync(file(".codex")).filter((name) => name.endsWith(".tarvel-tmp"))).toEqual([]);
});

test("a work-folder link that Windows has not made is not reported as made", async ({ windows }) => {
  const app = windows.start(windowsProgram("tarvel-headless"));
  await expect(app.invoke("set_codex_workdir", { path: "C:\\工作" })).rejects.toThrow("创建 symlink 失败");
  expect(await app.invoke("get_codex_workdir")).toBeNull();
});

test("the built program finds Codex where an installed copy has it, and the page can copy it out", async ({
  windows,
}) => {
  const app = windows.start(windowsProgram("tarvel-headless"));
  const folder = await app.invoke<string>("plugin:path|resolve_directory", { directory: "resource" });
  const inFolder = (file: string) => app.invoke<string>("plugin:path|join", { paths: [folder, ...file.split("/")] });
  for (const file of codexFiles)
    expect(await app.invoke("plugin:fs|exists", { path: await inFolder(file) }), file).toBe(true);

  const host = "binaries/codex-code-mode-host-x86_64-pc-windows-msvc";
  const temp = await app.invoke<string>("plugin:path|resolve_directory", { directory: "temp" });
  await app.invoke("plugin:fs|copy_file", { from: await inFolder(`${host}.exe`), to: `${temp}\\host.exe` });
  expect(readFileSync(windows.path(`${temp}\\host.exe`)).equals(readFileSync(windowsProgram(host)))).toBe(true);
});
