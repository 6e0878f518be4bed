import { execFileSync } from "node:child_process";
import { readdirSync, readFileSync, statSync, utimesSync } from "node:fs";
import { join, relative } from "node:path";
import type { Company } from "../../dev/company/company";
import type { Headless } from "../support/headless";
import { writeMarketplace } from "../support/marketplace";
import type { TestProfile } from "../support/profile";
import { programPath } from "../support/programs";
import { describe, expect, test } from "../support/scenario";
import {
  applyConfig,
  authFile,
  byokChannel,
  configFile,
  loggedActivity,
  resyncConfig,
  withholdCatalog,
} from "../support/sync";

// A full disk fails the program's writes to files. The program starts with SIGXFSZ ignored (an ignored signal stays
// ignored across exec), and the test then lowers its limit on the size of a file: each write to a file fails, with
// EFBIG where a full disk gives ENOSPC, while its pipes to the test still work, and without root. A limit of 0 fails
// even a write in place, which a full disk may let through; a limit a little above a file's size cuts a write short
// on the way, as a disk does that fills up during it.
const withFullDisk = { command: ["sh", "-c", 'trap "" XFSZ; exec "$0" "$@"', programPath("tarvel-headless")] };
const writeFailure = /File too large/;

function limitFileSize(app: Headless, bytes: number | "unlimited"): void {
  execFileSync("prlimit", [`--pid=${app.pid}`, `--fsize=${bytes}:`]);
}

/** Every file of the profile, byte for byte, by its path in the profile. */
function profileFiles(profile: TestProfile): Map<string, string> {
  const files = new Map<string, string>();
  const visit = (folder: string) => {
    for (const entry of readdirSync(folder, { withFileTypes: true })) {
      const path = join(folder, entry.name);
      if (entry.isDirectory()) visit(path);
      else if (entry.isFile()) files.set(relative(profile.root, path), readFileSync(path, "latin1"));
    }
  };
  visit(profile.root);
  return files;
}

// The sync keeps the user's own lines but the model, which its block sets.
const ownNotes = "# my own notes\n";
const ownProfile = '[profiles.mine]\nmodel = "gpt-5"\n';
const ownText = `${ownNotes}model = "o3"\n\n${ownProfile}`;
const channel = byokChannel();

interface Case {
  name: string;
  /** Run before the disk fills, after a sign-in to the pro workspace and a sync. */
  prepare?(app: Headless, company: Company, profile: TestProfile): Promise<unknown>;
  run(app: Headless, company: Company): Promise<unknown>;
  /** The most bytes that a file may hold, where a small file should still fit: 0 by default. */
  room?: number;
  /** A command that by design never fails, whose write is best effort. */
  neverFails?: true;
  /** Files that the command may delete before the write that fails, by design: they hold nothing of the user's. */
  mayDelete?: string[];
}

const cases: Case[] = [
  { name: "a sync", run: applyConfig },
  { name: "a resync", run: resyncConfig },
  {
    name: "a workspace switch",
    run: async (app, company) => {
      await app.invoke("keychain_set", { key: "active_workspace", value: company.state.workspaces.team.id });
      return app.invoke("resync_config_ws", { adminUrl: company.url, workspace: company.state.workspaces.team.id });
    },
  },
  {
    name: "a sync that migrates a conversation",
    prepare: async (_app, _company, profile) => {
      const rollout = ".codex/sessions/2026/01/02/rollout-2026-01-02T10-00-00.jsonl";
      profile.write(
        rollout,
        '{"type":"session_meta","payload":{"id":"a","model_provider":"openai","model":"o3"}}\n' +
          '{"type":"turn_context","payload":{"model_provider":"openai","model":"gpt-4o"}}\n',
      );
      const hourAgo = new Date(Date.now() - 3_600_000);
      utimesSync(profile.path(rollout), hourAgo, hourAgo);
    },
    run: applyConfig,
  },
  {
    name: "adding an MCP server",
    run: (app) => app.invoke("add_mcp_server", { name: "new", command: "npx", args: [] }),
  },
  {
    name: "removing an MCP server",
    prepare: (app) => app.invoke("add_mcp_server", { name: "old", command: "npx", args: [] }),
    run: (app) => app.invoke("remove_mcp_server", { name: "old" }),
  },
  {
    name: "writing AGENTS.md",
    prepare: (app) => app.invoke("set_agents_md", { content: "Company rules" }),
    run: (app) => app.invoke("set_agents_md", { content: "Other rules" }),
  },
  {
    name: "pulling AGENTS.md from the cloud",
    prepare: async (app, company) => {
      company.state.preferences = { prefs: { agentsMd: "From the cloud" }, updatedAt: "9999" };
      await app.invoke("set_agents_md", { content: "Company rules" });
    },
    run: (app, company) => app.invokeWithResult("sync_prefs", { adminUrl: company.url }),
  },
  {
    name: "a BYOK provider",
    run: (app) =>
      app.invoke("apply_byok_config", { baseUrl: channel.base_url, apiKey: "k", models: channel.models, plan: "pro" }),
  },
  { name: "BYOK channels", run: (app) => app.invoke("apply_byok_channels", { channels: [channel], plan: "pro" }) },
  {
    name: "a plug-in switch",
    prepare: async (app, company, profile) => {
      writeMarketplace(profile, ".codex/.tmp/plugins", "built-in", ["a", "b"]);
      await applyConfig(app, company);
    },
    run: (app) => app.invoke("set_plugin_enabled", { plugin: "b@built-in", enabled: false }),
    // The list of plug-ins switched off fits, config.toml does not: the list must then be taken back.
    room: 64,
  },
  {
    name: "the personal ChatGPT login",
    run: (app) => app.invoke("set_chatgpt_login", { enabled: true }),
    // The hand-back deletes the stub before it strips config.toml, and undoes nothing when that fails.
    mayDelete: [join("home", authFile)],
  },
  {
    name: "the desktop app's recommended defaults",
    prepare: async (_app, _company, profile) => profile.write(".codex/.codex-global-state.json", "{}"),
    run: (app) => app.invoke("apply_codex_recommended_defaults"),
  },
  { name: "start at sign-in", run: (app) => app.invoke("set_autolaunch", { enable: true }) },
  { name: "the clean-up", run: (app) => app.invoke("cleanup_codex_managed") },
  { name: "the uninstall", run: (app) => app.invoke("uninstall_tarvel") },
  { name: "a client error", run: (app) => app.invoke("record_client_error", { message: "boom" }), neverFails: true },
  {
    name: "a start-up stage",
    prepare: (app) => app.invoke("webview_boot_event", { stage: "window-built" }),
    run: (app) => app.invoke("webview_boot_event", { stage: "ui-ready" }),
    neverFails: true,
  },
];

describe("with a full disk", () => {
  test.for(cases)("$name answers as it should and changes no file", async (job, { startApp, company, profile }) => {
    withholdCatalog(company);
    profile.write(configFile, ownText);
    const app = startApp(withFullDisk);
    await app.signIn(company, company.state.workspaces.pro);
    await applyConfig(app, company);
    await job.prepare?.(app, company, profile);

    limitFileSize(app, job.room ?? 0);
    const before = profileFiles(profile);
    const answer = job.run(app, company);
    if (job.neverFails) await expect(answer).resolves.toBeNull();
    else await expect(answer).rejects.toThrow(writeFailure);
    const after = profileFiles(profile);
    limitFileSize(app, "unlimited");

    for (const file of job.mayDelete ?? []) if (!after.has(file)) before.delete(file);
    expect(after).toEqual(before);
    await expect(applyConfig(app, company)).resolves.toBeDefined();
    for (const own of [ownNotes, ownProfile]) expect(profile.read(configFile)).toContain(own);
  });

  test("an append that it cuts short leaves the activity log's lines whole", async ({ startApp, company, profile }) => {
    const log = ".codex/tarvel-activity.jsonl";
    withholdCatalog(company);
    const app = startApp(withFullDisk);
    await app.signIn(company);
    await applyConfig(app, company);
    const before = profile.read(log);

    limitFileSize(app, statSync(profile.path(log)).size + 8);
    await app.invoke("record_client_error", { message: "lost" });
    expect(profile.read(log)).toBe(before);
    limitFileSize(app, "unlimited");
    await app.invoke("record_client_error", { message: "kept" });
    expect(loggedActivity(profile, "client.error")).toMatchObject([{ summary: "kept" }]);
  });
});
