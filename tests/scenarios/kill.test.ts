import { readFileSync, rmSync, utimesSync } from "node:fs";
import type { Company } from "../../dev/company/company";
import type { Headless } from "../support/headless";
import type { TestProfile } from "../support/profile";
import { describe, expect, test } from "../support/scenario";
import { applyConfig, authFile, catalogFile, configFile, handoffMarker, withholdCatalog } from "../support/sync";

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
  prepare(profile: TestProfile, app: Headless, company: Company): Promise<void>;
  run(app: Headless, company: Company): Promise<unknown>;
}

const synced = [configFile, catalogFile, authFile];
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
];

describe("a crash", () => {
  test.for(operations)(
    "in the middle of $name leaves each file whole, and the next sync succeeds",
    { timeout: 60_000 },
    async (operation, { signedIn, startApp, company, profile }) => {
      withholdCatalog(company);
      await operation.prepare(profile, signedIn, company);
      const before = readFiles(profile, operation.files);
      const started = performance.now();
      await operation.run(signedIn, company);
      const duration = performance.now() - started;
      const after = readFiles(profile, operation.files);
      await signedIn.stop();

      const random = randomFrom(seed);
      for (let round = 0; round < operation.rounds; round++) {
        const delay = random() * duration;
        putFiles(profile, before);
        const app = startApp();
        await app.signIn(company);
        const running = operation.run(app, company).catch(() => {});
        await new Promise((resolve) => setTimeout(resolve, delay));
        await app.kill();
        await running;

        const replay = `seed ${seed}, round ${round}, ${delay.toFixed(1)} ms`;
        for (const [name, content] of readFiles(profile, operation.files)) {
          expect([before.get(name), after.get(name)], `${name} (${replay})`).toContainEqual(content);
        }
        const next = startApp();
        await next.signIn(company);
        await expect(applyConfig(next, company), replay).resolves.toBeDefined();
        // Its temporary files, if any were left, are no part of what it reads.
        if (operation.resumes) expect(readFiles(profile, operation.files), replay).toEqual(after);
        await next.stop();
      }
    },
  );
});
