import { execFile } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { expect, onTestFinished, test } from "vitest";
import { Desktop, waitFor } from "../../dev/desktop";
import packageJson from "../../package.json" with { type: "json" };
import { checkNativeInstallMode, checkRedetectionMode, checkSignedInStateMode } from "../support/acceptance-modes";
import { programPath } from "../support/programs";

const tarvel = programPath("tarvel");

test("the process-level modes need no display, and leave a running instance alone", async () => {
  const desktop = await Desktop.start("virtual");
  onTestFinished(() => desktop.stop());
  desktop.profile.windows.removeStoreApp();
  const running = desktop.launch(tarvel, ["--autostart"]);
  await waitFor("the running instance", () => desktop.bootStages().includes("window-built"));

  const run = (argument: string, env: Record<string, string>) =>
    new Promise<{ status: number | null; output: string }>((resolve) => {
      const options = { env: { ...desktop.env, DISPLAY: undefined, ...env } };
      const child = execFile(tarvel, [argument], options, (_, output) => resolve({ status: child.exitCode, output }));
    });
  const system = { folder: desktop.profile.home, folderAsSeenInside: desktop.profile.home, run };
  await Promise.all(
    [checkSignedInStateMode, checkNativeInstallMode, checkRedetectionMode].map((check) => check(system)),
  );

  // A switch that is not exact starts the ordinary program, which cannot without a display.
  expect((await run("--tarvel-a1-fixture", { TARVEL_A1_ACCEPTANCE: "TRUE" })).status).toBe(101);
  expect(running.exitCode).toBeNull();
});

/** The program in its window, in a mode in which it drives its own page. Gives the lines of a record file. */
async function openInMode(args: string[], env: Record<string, string>) {
  const desktop = await Desktop.start("virtual");
  onTestFinished(() => desktop.stop());
  desktop.launch(tarvel, args, { env });
  return (name: string) => {
    const file = join(desktop.profile.home, "tarvel/controlled-ui", name);
    return existsSync(file) ? readFileSync(file, "utf8").split(/(?<=\n)/) : [];
  };
}

/** Stands for any whole number of milliseconds in an expected record. */
const anyTime = "ANY_TIME";

/** Matches the exact line of a record, with its keys in the order given. */
function recordLine(record: Record<string, unknown>) {
  const text = JSON.stringify(record).replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
  return expect.stringMatching(new RegExp(`^${text.replace(`"${anyTime}"`, "\\d+")}\\n$`));
}

test("in the onboarding mode with Codex installed, the page records once that it shows no prompt", async () => {
  const records = await openInMode(["--tarvel-codex-onboarding-source-sha=abc"], {
    TARVEL_CODEX_ONBOARDING_ACCEPTANCE: " installed ",
    // Only the built-in address ever reaches the record.
    TARVEL_CODEX_ONBOARDING_URL: "https://example.com/codex-app-prod/Codex.dmg",
  });
  const line = recordLine({
    schema: "tarvel-codex-onboarding-v1",
    source_sha: "abc",
    mode: "installed",
    command: "startCodexMacInstall",
    event: "negative-control-no-modal",
    elapsed_ms: anyTime,
    detail: null,
    target_url: "https://persistent.oaistatic.com/codex-app-prod/Codex.dmg",
  });
  await expect.poll(() => records("codex-onboarding-v1.jsonl"), { timeout: 20_000 }).toEqual([line]);
  expect(records("models-interaction-v1.jsonl")).toEqual([]);
}, 40_000);

/** What one run leaves: the program's own events, at 0 ms, and those of the page, which clicks by itself. */
const modelsEvents: [event: string, model: string | null, elapsed: number | typeof anyTime, detail: string | null][] = [
  ["models-app-started", null, 0, `package_version=${packageJson.version};compiled_source_sha=unknown`],
  ["models-webview-page-load-finished", null, 0, "window=main"],
  ["models-navigation-hook-installed", null, 0, "selector=nav-models"],
  ["models-page-ready", null, anyTime, null],
  ["models-actions-started", null, anyTime, "count=2"],
  ["model-action-started", "gpt-5.6-terra", anyTime, null],
  ["model-action-started", "gpt-5.6-sol", anyTime, null],
  ["probe-command-returned", "gpt-5.6-terra", anyTime, "dispatch=returned"],
  ["probe-command-returned", "gpt-5.6-sol", anyTime, "dispatch=returned"],
  ["loading-visible", null, anyTime, "count=2"],
  ["interaction-probe", null, anyTime, "account-menu-opened"],
  ["result-event", "gpt-5.6-terra", anyTime, null],
  ["result-event", "gpt-5.6-sol", anyTime, null],
  ["concurrency-routed", null, anyTime, "expected=gpt-5.6-terra,gpt-5.6-sol"],
];

// The page's events race each other, so both sides are put in one order.
type Event = { event: string; model: string | null };
const byEventAndModel = (a: Event, b: Event) => `${a.event} ${a.model}`.localeCompare(`${b.event} ${b.model}`);

const modelsRuns: { mode: string; args: string[]; env: Record<string, string>; settings: object }[] = [
  {
    mode: "control",
    args: [],
    env: {
      TARVEL_MODELS_INTERACTION_MODE: "control",
      TARVEL_MODELS_INTERACTION_VERSION: " 26.2.1 ",
      TARVEL_MODELS_INTERACTION_CANDIDATE_SOURCE_SHA: "c0ffee",
      TARVEL_MODELS_INTERACTION_SOURCE_SHA: "5eed",
      TARVEL_MODELS_INTERACTION_ARTIFACT_SHA256: "a1b2",
    },
    settings: {
      candidate_version: " 26.2.1 ",
      candidate_source_sha: "c0ffee",
      build_source_sha: "5eed",
      compiled_source_sha: null,
      artifact_sha256: "a1b2",
    },
  },
  {
    mode: "mutation",
    args: [
      "--tarvel-models-interaction= mutation ",
      "--tarvel-models-interaction-version=26.2.1",
      "--tarvel-models-interaction-source-sha=",
    ],
    env: {},
    settings: {
      candidate_version: "26.2.1",
      candidate_source_sha: "unknown",
      build_source_sha: null,
      compiled_source_sha: null,
      artifact_sha256: null,
    },
  },
];

test.each(modelsRuns)(
  "in the models-interaction mode $mode, the page tests two models at once and opens the account menu by itself",
  async ({ mode, args, env, settings }) => {
    const records = await openInMode(args, env);
    const expected = modelsEvents
      .map(([event, model, elapsed_ms, detail]) => ({ event, model, elapsed_ms, detail }))
      .sort(byEventAndModel)
      .map((event) =>
        recordLine({ schema: "tarvel-models-native-interaction-v1", platform: "windows", mode, ...settings, ...event }),
      );
    const lines = () =>
      records("models-interaction-v1.jsonl")
        .map((line) => ({ line, ...JSON.parse(line) }))
        .sort(byEventAndModel)
        .map(({ line }) => line);
    await expect.poll(lines, { timeout: 20_000 }).toEqual(expected);
    expect(records("codex-onboarding-v1.jsonl")).toEqual([]);
  },
  40_000,
);
