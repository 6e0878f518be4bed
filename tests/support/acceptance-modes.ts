import { existsSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { expect } from "vitest";

/** A system on which the real `tarvel` runs its process-level acceptance modes. */
export interface System {
  /** An empty folder as we see it, and as the program does. */
  folder: string;
  folderAsSeenInside: string;
  run(argument: string, env: Record<string, string>): Promise<{ status: number | null; output: string }>;
}

function tools({ folder, folderAsSeenInside, run }: System) {
  return {
    inside: (path: string) => `${folderAsSeenInside}/${path}`,
    exists: (path: string) => existsSync(join(folder, path)),
    read: (path: string) => readFileSync(join(folder, path), "utf8"),
    write: (path: string, text: string) => writeFileSync(join(folder, path), text),
    async runSilently(argument: string, env: Record<string, string>) {
      expect(await run(argument, env)).toEqual({ status: 0, output: "" });
    },
  };
}

export async function checkSignedInStateMode(system: System): Promise<void> {
  const { inside, exists, read, write, runSilently } = tools(system);
  const play = async (session: string, action: string, more: Record<string, string> = {}) => {
    await runSilently("--tarvel-a1-fixture", {
      TARVEL_A1_ACCEPTANCE: "true",
      TARVEL_A1_ROOT: inside("root"),
      TARVEL_A1_EVENT_PATH: inside(`events/${session}`),
      TARVEL_A1_SESSION_ID: session,
      TARVEL_A1_ACTION: action,
      ...more,
    });
    return JSON.parse(read(`events/${session}`));
  };
  const hasPlayed = (session: string) => expect.poll(() => exists(`events/${session}`)).toBe(true);

  const { pid } = await play("first", "normal", { TARVEL_A1_USER: "张三" });
  expect(
    ["events/first", "root/state.json", "root/config.toml", "root/catalog.json", "root/cache.json"].map(read),
  ).toEqual([
    `{"schema":"tarvel-a1-fixture-event-v1","action":"normal","status":"pass","failure_class":null,"pid":${pid},"session_id":"first","identity":"unknown","version":"fixture","generation":1,"epoch":1,"observed_generation":1,"observed_epoch":1}\n`,
    `{"epoch":1,"generation":1,"owner_identity":"unknown","owner_pid":${pid},"owner_session":"first","owner_user":"张三","schema":"tarvel-a1-state-v1","version":"fixture"}\n`,
    "# tarvel-a1 fixture\nuser = 张三\nversion = fixture\ngeneration = 1\nepoch = 1\n",
    '{"epoch":1,"generation":1,"models":["fixture-model"],"schema":"tarvel-a1-catalog-v1","user":"张三","version":"fixture"}\n',
    "tarvel-a1-cache-v1\nuser=张三\nversion=fixture\ngeneration=1\nepoch=1\n",
  ]);

  const hold = { TARVEL_A1_HOLD_MS: "6000" };
  const primary = play("primary", "duplicate-primary", hold);
  await hasPlayed("primary");
  expect(await play("second", "duplicate-secondary")).toMatchObject({
    failure_class: "duplicate_process",
    epoch: null,
  });
  const overtaken = play("old", "overlap-old", hold);
  await hasPlayed("old");
  write("root/state.json", '{"generation":9,"epoch":-1}');
  expect(await primary).toMatchObject({ failure_class: null, epoch: 2 });
  expect(exists("root/instance.lock")).toBe(false);
  expect(await overtaken).toMatchObject({
    failure_class: "stale_epoch",
    epoch: 3,
    observed_generation: 9,
    observed_epoch: null,
  });

  const stranger = await play("stranger", "wrong-session", { TARVEL_A1_EXPECTED_SESSION: "first" });
  expect(stranger).toMatchObject({ failure_class: "wrong_session_owner", generation: null });
  const rootless = await play("rootless", "normal", { TARVEL_A1_ROOT: " " });
  expect(rootless).toMatchObject({ failure_class: "fixture_io", version: "unknown" });
}

export async function checkNativeInstallMode(system: System): Promise<void> {
  const { inside, exists, read, runSilently } = tools(system);
  const report = async (codexHome: string) => {
    await runSilently("--tarvel-a3-fixture", {
      TARVEL_A3_ACCEPTANCE: "true",
      TARVEL_A3_ROOT: inside("a3"),
      TARVEL_A3_OUTPUT: inside("reports/a3"),
      TARVEL_A3_SOURCE_SHA: "abc",
      CODEX_HOME: inside(codexHome),
    });
    return read("reports/a3");
  };

  expect(await report("a3/../outside")).toContain('"failure_class":"a3_codex_home_not_isolated"');
  expect(exists("outside")).toBe(false);
  expect(await report("a3/home")).toBe(
    '{"schema":"tarvel-a3-native-v1","platform":"windows","source_sha":"abc","compiled_source_sha":"unknown","app_sha256":"unknown","codex_sha256":"unknown","isolated":false,"cache_ownership":{},"artifact_versions":[],"scenarios":[],"controls":[],"mutations":[],"status":"fail","failure_class":"a3_compiled_source_sha_missing"}\n',
  );
  expect(["a3/home", "a3/tarvel-cache"].every(exists)).toBe(true);
}

/** On a system without the Codex app. */
export async function checkRedetectionMode(system: System): Promise<void> {
  const { inside, read } = tools(system);
  const line =
    '{"schema":"tarvel-controlled-redetect-v1","fixture":"redetect-v1","platform":"windows","invocation":"redetect_codex","auth_required":false,"session_created":false,"network_accessed":false,"status":{"installed":false,"version":null,"running":false,"auto_update":true}}\n';
  const ran = await system.run("--tarvel-controlled-ui=redetect-v1", { LOCALAPPDATA: inside("local") });
  expect(ran).toEqual({ status: 0, output: line });
  expect(read("local/tarvel/controlled-ui/redetect-v1.json")).toBe(line);
}
