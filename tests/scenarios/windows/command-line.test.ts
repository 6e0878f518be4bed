// What the Windows programs do without a window.
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync } from "node:fs";
import { checkNativeInstallMode, checkRedetectionMode, checkSignedInStateMode } from "../../support/acceptance-modes";
import { expect, test, userProfile, windowsProgram } from "../../support/wine";

const volatileEnvironment = "HKCU\\Volatile Environment";

test("the process-level acceptance modes run beside a running instance", async ({ windows }) => {
  await windows.installWebView();
  const running = windows.start(windowsProgram("tarvel"));
  await running.invoke("app_install_status");

  const folderAsSeenInside = `${userProfile}\\验收`;
  const folder = windows.path(folderAsSeenInside);
  mkdirSync(folder);
  const run = async (argument: string, env: NodeJS.ProcessEnv) => {
    // Wine takes LOCALAPPDATA from the user's registry, whatever the environment says.
    if (env.LOCALAPPDATA)
      await windows.run("reg", "add", volatileEnvironment, "/v", "LOCALAPPDATA", "/d", env.LOCALAPPDATA, "/f");
    return windows.runWith(env, windowsProgram("tarvel"), argument);
  };
  for (const check of [checkSignedInStateMode, checkNativeInstallMode, checkRedetectionMode]) {
    await check({ folder, folderAsSeenInside, run });
  }
  await running.invoke("app_install_status");
}, 120_000);

test("the automation sidecar keeps Chinese arguments and paths, and the machine's time zone", async ({ windows }) => {
  const automation = (...args: string[]) =>
    windows.runWith({ TZ: "Asia/Shanghai" }, windowsProgram("tarvel-automation"), ...args);
  const task = [
    "-id",
    "晨报",
    "-name",
    '早 "报"',
    "-prompt",
    "总结",
    "-cwd",
    "C:\\项目",
    "-rrule",
    "FREQ=DAILY;BYHOUR=9",
  ];

  expect(await automation("create", ...task)).toEqual({
    status: 0,
    output: expect.stringMatching(
      /^已创建定时任务「早 "报"」\(id=晨报\)，首次触发 [\d-]{10} 09:00（本地时间）。\n注意.*\n$/,
    ),
  });
  const file = windows.path(`${userProfile}\\.codex\\automations\\晨报\\automation.toml`);
  expect(readFileSync(file, "utf8")).toContain('cwds = ["C:\\\\项目"]');
  const database = windows.path(`${userProfile}\\.codex\\sqlite\\codex-dev.db`);
  const utcHour = execFileSync("sqlite3", [database, "SELECT next_run_at / 3600000 % 24 FROM automations"]);
  expect(Number(utcHour)).toBe(1);
  expect((await automation("delete", "-id", "晨报")).output).toContain("已删除定时任务 id=晨报。");
});

test("an automation id that Windows cannot take as a folder name leaves nothing behind", async ({ windows }) => {
  const automation = (...args: string[]) => windows.run(windowsProgram("tarvel-automation"), ...args);
  const task = ["-name", "n", "-prompt", "p", "-rrule", "FREQ=HOURLY", "-cwd", "C:\\项目"];
  for (const id of ["a<b", "a>b", "C:b", 'a"b', "a|b", "a?b", "a*b", "a\u0001b", "a".repeat(256)]) {
    const created = await automation("create", "-id", id, ...task);
    expect(created.status, id).not.toBe(0);
  }
  expect((await automation("list")).output).toBe("当前没有定时任务。\n");
  expect(existsSync(windows.path(`${userProfile}\\.codex\\sqlite`))).toBe(false);
  expect(existsSync(windows.path(`${userProfile}\\.codex\\automations`))).toBe(false);
});
