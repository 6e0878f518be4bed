import { readFileSync, rmSync, utimesSync } from "node:fs";
import type { Company } from "../../dev/company/company";
import type { Headless, HeadlessOptions } from "../support/headless";
import type { TestProfile } from "../support/profile";
import { describe, expect, test } from "../support/scenario";
import {
  applyConfig,
  authFile,
  catalogFile,
  configFile,
  handoffMarker,
  keptConfig,
  withholdCatalog,
} from "../support/sync";

// A crash may come at any moment: each file that an operation writes must then be the old one or the new one, never
// a torn mix. The delays come from a seed that each failure names; TARVEL_KILL_SEED replays it.
const seed = Number(process.env.TARVEL_KILL_SEED ?? Date.now() % 1_000_000);
const ownText = '# my own notes\nmodel = "o3"\n\n[profiles.mine]\nmodel = "gpt-5"\n';
const rollouts = Array.from({ length: 8 }, (_, i) => `.codex/sessions/2026/01/02/rollout-2026-01-02T10-00-0${i}.jsonl`);
// Long enough that the migration takes a good part of the sync.
const talk = Array.from(
  { length: 2000 },
  (_, i) => `{"type":"response_item","payload":{"text":"${i} ${"x".repeat(200)}"}}`,
);
const foreignRollout = [
  '{"type":"session_meta","payload":{"id":"a","model_provider":"openai","model":"o3"}}',
  ...talk,
  '{"type":"turn_context","payload":{"model_provider":"openai","model":"gpt-4o"}}',
].join("\n");

type Files = Map<string, string | null>;
type StartApp = (options?: HeadlessOptions) => Headless;

/** Byte for byte, with null for a missing file. */
function readFiles(profile: TestProfile, names: string[]): Files {
  return new Map(names.map((name) => [name, profile.exists(name) ? readFileSync(profile.path(name), "latin1") : null]));
}

function putFiles(profile: TestProfile, files: Files): void {
  for (const [name, content] of files) {
    if (content === null) rmSync(profile.path(name), { force: true });
    else profile.write(name, Buffer.from(content, "latin1"));
  }
  // The sync takes only rollouts that have been quiet for a while.
  const hourAgo = new Date(Date.now() - 3_600_000);
  for (const name of rollouts) if (profile.exists(name)) utimesSync(profile.path(name), hourAgo, hourAgo);
}

/** Numbers in [0, 1) from a seed, by the small "mulberry32" mix. */
function randomFrom(seed: number): () => number {
  let state = seed;
  return () => {
    state = (state + 0x6d2b79f5) | 0;
    let mixed = Math.imul(state ^ (state >>> 15), 1 | state);
    mixed ^= mixed + Math.imul(mixed ^ (mixed >>> 7), 61 | mixed);
    return ((mixed ^ (mixed >>> 14)) >>> 0) / 2 ** 32;
  };
}

interface Operation {
  name: string;
  rounds: number;
  files: string[];
  /** Whether the sync after the crash ends where the operation itself would have. */
  resumes: boolean;
  /** Whether the crash may come from the launch on, while the setup threads run, and not only once signed in. */
  atLaunch?: true;
  prepare(profile: TestProfile, app: Headless, company: Company): Promise<void>;
  run(app: Headless, company: Company, profile: TestProfile): Promise<unknown>;
}

/** What the setup threads write at each start until they have done it once. */
const setupMarkers = [".codex/.tmp/tarvel-defaults-applied", ".tarvel/first_run_done"];
const desktopState = ".codex/.codex-global-state.json";
const setUp = (profile: TestProfile) => setupMarkers.every((name) => profile.exists(name));

/** Waits for the setup threads while the program lives: a call fails as soon as it has been killed. */
async function awaitSetup(app: Headless, profile: TestProfile): Promise<void> {
  while (!setUp(profile)) await app.invoke("get_chatgpt_login");
}

const synced = [configFile, catalogFile, authFile, keptConfig];
const operations: Operation[] = [
  {
    name: "a sync",
    rounds: 67,
    files: synced,
    resumes: true,
    prepare: async (profile) => profile.write(configFile, ownText),
    run: applyConfig,
  },
  {
    name: "a migration",
    rounds: 67,
    files: [...synced, ...rollouts],
    resumes: true,
    prepare: async (profile) => {
      profile.write(configFile, ownText);
      putFiles(profile, new Map(rollouts.map((name) => [name, foreignRollout])));
    },
    run: applyConfig,
  },
  {
    name: "a clean-up",
    rounds: 66,
    files: [...synced, handoffMarker],
    resumes: false,
    prepare: async (profile, app, company) => {
      profile.write(configFile, ownText);
      await applyConfig(app, company);
    },
    run: (app) => app.invoke("cleanup_codex_managed"),
  },
  {
    name: "the start-up",
    rounds: 60,
    files: [...synced, ...rollouts, desktopState, `${desktopState}.bak`, ...setupMarkers],
    resumes: true,
    atLaunch: true,
    prepare: async (profile, app) => {
      // The fixture's own start has set up once; this one starts afresh, with Codex's desktop state to change.
      await awaitSetup(app, profile);
      const fresh: Files = new Map(setupMarkers.map((name) => [name, null]));
      fresh.set(desktopState, "{}").set(configFile, ownText);
      for (const name of rollouts) fresh.set(name, foreignRollout);
      putFiles(profile, fresh);
    },
    // The page syncs as soon as it has read the stored sign-in.
    run: async (app, company, profile) => {
      await applyConfig(app, company);
      await awaitSetup(app, profile);
    },
  },
];

/** Starts the program and the operation, and gives the moment from which the crash may come. */
async function start(operation: Operation, startApp: StartApp, company: Company, profile: TestProfile) {
  const launched = performance.now();
  const app = startApp();
  const signedIn = app.signIn(company);
  if (!operation.atLaunch) await signedIn;
  const started = operation.atLaunch ? launched : performance.now();
  return { app, started, running: signedIn.then(() => operation.run(app, company, profile)) };
}

describe("a crash", () => {
  test.for(operations)(
    "in the middle of $name leaves each file whole, and the next sync succeeds",
    { timeout: 60_000 },
    async (operation, { signedIn, startApp, company, profile }) => {
      withholdCatalog(company);
      await operation.prepare(profile, signedIn, company);
      await signedIn.stop();
      const before = readFiles(profile, operation.files);
      const measured = await start(operation, startApp, company, profile);
      await measured.running;
      const duration = performance.now() - measured.started;
      const after = readFiles(profile, operation.files);
      await measured.app.stop();

      const random = randomFrom(seed);
      for (let round = 0; round < operation.rounds; round++) {
        const delay = random() * duration;
        putFiles(profile, before);
        const { app, running } = await start(operation, startApp, company, profile);
        const ended = running.catch(() => {});
        await new Promise((resolve) => setTimeout(resolve, delay));
        await app.kill();
        await ended;

        const replay = `seed ${seed}, round ${round}, ${delay.toFixed(1)} ms`;
        for (const [name, content] of readFiles(profile, operation.files)) {
          expect([before.get(name), after.get(name)], `${name} (${replay})`).toContainEqual(content);
        }
        const next = startApp();
        await next.signIn(company);
        await expect(applyConfig(next, company), replay).resolves.toBeDefined();
        // Its temporary files, if any were left, are no part of what it reads; its setup threads may still be at work.
        if (operation.resumes)
          await expect.poll(() => readFiles(profile, operation.files), { message: replay }).toEqual(after);
        await next.stop();
      }
    },
  );
});
