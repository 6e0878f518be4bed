import { mkdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { parse } from "smol-toml";
import { type Company, startCompany } from "../../dev/company/company";
import type { Policy } from "../../dev/company/state";
import { codexExec, runCodex } from "../support/codex";
import type { Headless } from "../support/headless";
import { installPlugins } from "../support/marketplace";
import type { TestProfile } from "../support/profile";
import { describe, expect, test } from "../support/scenario";
import {
  applyConfig,
  authFile,
  catalogFile,
  codexSettings,
  codexSettingsAsLines,
  configFile,
  handoffMarker,
  keptConfig,
  loggedActivity,
  resyncConfig,
  switchWorkspace,
  syncedFiles,
  withholdCatalog,
} from "../support/sync";

const ownConfig = 'model = "o3"\r\nmodel_provider = "mine"\r\n\r\n';
const ownKey = '{"OPENAI_API_KEY":"sk-my-own-key","tokens":null}';
const leftAlone = { base_url: "chatgpt-native", models_written: 0, workspace_id: null };
const forcedLogin = { loginMethod: "email-magic-link" };
const agentsFile = ".codex/AGENTS.md";

test.beforeEach(({ company }) => withholdCatalog(company));

describe("the personal ChatGPT login", () => {
  test("takes Codex out of the company's hands until it is switched off", async ({ signedIn, company, profile }) => {
    await applyConfig(signedIn, company);
    const managed = syncedFiles(profile);

    await signedIn.invoke("set_chatgpt_login", { enabled: true });
    expect(await applyConfig(signedIn, company)).toMatchObject(leftAlone);
    await expect(resyncConfig(signedIn, company)).rejects.toThrow("CHATGPT_MODE");
    const chatgptMode = { kind: "chatgpt_mode", message: "CHATGPT_MODE" };
    await expect(switchWorkspace(signedIn, company, company.state.activeWorkspace)).rejects.toMatchObject({
      value: chatgptMode,
    });
    expect(profile.read(configFile)).not.toContain("tarvel");
    expect(profile.exists(authFile)).toBe(false);

    profile.write(handoffMarker, "");
    await signedIn.invoke("set_chatgpt_login", { enabled: false });
    expect(syncedFiles(profile)).toEqual(managed);
    expect(profile.exists(handoffMarker)).toBe(false);
  });

  test("leaves the user's own model and key alone", async ({ signedIn: app, company, profile }) => {
    profile.write(configFile, ownConfig);
    profile.write(authFile, ownKey);
    const { ino } = statSync(profile.path(configFile));

    await app.invoke("set_chatgpt_login", { enabled: true });
    expect(statSync(profile.path(configFile)).ino).toBe(ino);
    await applyConfig(app, company);
    expect(syncedFiles(profile)).toEqual([ownConfig, null, ownKey]);
  });

  test.for([
    [applyConfig, "ensure_augmentations"],
    [resyncConfig, "resync"],
  ] as const)("gives way to a policy that forbids it (%#)", async ([sync, reason], { signedIn, company, profile }) => {
    await signedIn.invoke("set_chatgpt_login", { enabled: true });
    company.state.activeWorkspace.policy = forcedLogin;

    expect(await sync(signedIn, company)).toMatchObject({ base_url: company.gatewayUrl });
    expect(loggedActivity(profile, "policy.chatgpt")).toMatchObject([{ payload: { reason } }]);
    await expect(signedIn.invoke("set_chatgpt_login", { enabled: true })).rejects.toThrow("组织策略不允许");
    expect(await signedIn.invoke("get_chatgpt_login")).toBe(false);
    expect(codexSettings(profile).model_provider).toBe("tarvel");
  });

  test("is not restored by a sync that waited while the user switched back", async ({ signedIn, company, profile }) => {
    await signedIn.invoke("set_chatgpt_login", { enabled: true });
    const policy = company.faults.stall("GET /api/v1/me/policy", { once: true });
    const slowSync = applyConfig(signedIn, company);
    await policy.arrived;
    await signedIn.invoke("set_chatgpt_login", { enabled: false });
    policy.release();

    await expect(slowSync).rejects.toThrow("本地配置意图已变化");
    expect(codexSettings(profile).model_provider).toBe("tarvel");
    expect(profile.exists(authFile)).toBe(true);
  });
});

describe("the clean-up", () => {
  const localFolder = "AppData/Local/tarvel";
  const skillFile = ".codex/skills/automation/SKILL.md";

  test("removes all that was added, and only a policy brings it back", async ({ signedIn: app, company, profile }) => {
    await applyConfig(app, company);
    profile.write(`${localFolder}/codex-cli-cache/old.exe`, "");

    await app.invoke("set_agents_md", { content: "Company rules" });
    expect(profile.exists(skillFile)).toBe(true);

    expect(await app.invoke("cleanup_codex_managed")).toBe(
      "已清理：config.toml managed 块、auth.json stub、model catalog、Windows codex 缓存、AGENTS.md managed 块、automation skill",
    );
    expect(profile.read(handoffMarker)).toBe("tarvel cleanup handoff\n");
    expect([localFolder, agentsFile, skillFile].map(profile.exists)).toEqual([false, false, false]);
    expect(await applyConfig(app, company)).toMatchObject(leftAlone);
    await expect(resyncConfig(app, company)).rejects.toThrow("HANDOFF");
    await expect(switchWorkspace(app, company, company.state.activeWorkspace)).rejects.toMatchObject({
      value: { kind: "handoff", message: "HANDOFF" },
    });
    expect(syncedFiles(profile)).toEqual(["", null, null]);

    company.state.activeWorkspace.policy = forcedLogin;
    expect(await applyConfig(app, company)).toMatchObject({ base_url: company.gatewayUrl });
  });

  test("gets the token out of a file that the user has broken", async ({ signedIn: app, company, profile }) => {
    await applyConfig(app, company);
    const managed = profile.read(configFile);
    for (const broken of ['notes = """', "list = [", "[half"]) {
      profile.write(configFile, managed.replace("[desktop]", `${broken}\n[desktop]`));
      const said = await app.invoke("cleanup_codex_managed", { lang: "en" });
      expect(said).toContain(`${profile.path(configFile)} is not valid TOML, and Codex cannot load it: `);
      expect(profile.read(configFile)).toContain(broken);
      expect(profile.read(configFile)).not.toContain("gateway-token");
    }
  });

  test("leaves a config.toml that is not text as it is, and takes away the rest", async ({
    signedIn: app,
    company,
    profile,
  }) => {
    await applyConfig(app, company);
    await app.invoke("set_agents_md", { content: "Company rules" });
    const latin1 = Buffer.from("# caf\xe9\nmodel = 1\n", "latin1");
    writeFileSync(profile.path(configFile), latin1);

    const said = String(await app.invoke("cleanup_codex_managed", { lang: "en" }));
    expect(said.split("\n")).toEqual([
      "已清理：auth.json stub、model catalog、AGENTS.md managed 块、automation skill",
      `${profile.path(configFile)} cannot be read as text, and was left as it is: stream did not contain valid UTF-8`,
    ]);
    expect(readFileSync(profile.path(configFile))).toEqual(latin1);
    expect([authFile, catalogFile, agentsFile, skillFile].map(profile.exists)).toEqual([false, false, false, false]);
  });

  test("touches nothing that is not ours", async ({ startApp, profile }) => {
    profile.write(configFile, ownConfig);
    profile.write(authFile, ownKey);
    profile.write("tarvel/my-project.txt", "");
    const app = startApp({ env: { LOCALAPPDATA: "" } });

    expect(await app.invoke("cleanup_codex_managed")).toBe("无 tarvel 改动需清理");
    expect(syncedFiles(profile)).toEqual([ownConfig, null, ownKey]);
    expect(profile.exists("tarvel/my-project.txt")).toBe(true);
    expect(profile.exists(handoffMarker)).toBe(true);
  });

  test.for([catalogFile, handoffMarker])(
    "finishes the rest and fails when %s is in the way",
    async (blocked, { signedIn: app, company, profile }) => {
      await applyConfig(app, company);
      profile.write(`${localFolder}/file`, "");
      rmSync(profile.path(blocked), { force: true });
      mkdirSync(profile.path(`${blocked}/occupied`), { recursive: true });

      await expect(app.invoke("cleanup_codex_managed")).rejects.toThrow("os error");
      expect(profile.read(configFile)).not.toContain("gateway-token");
      expect([authFile, localFolder, handoffMarker].map(profile.exists)).toEqual([false, false, true]);
    },
  );
});

test("uninstalling waits for Codex to close, and then signs out", async ({ signedIn: app, company, profile }) => {
  await applyConfig(app, company);
  profile.write(".tarvel-shim/old", "");
  const managed = syncedFiles(profile);
  const refreshToken = () => app.invoke("keychain_get", { key: "refresh_token" });

  profile.windows.setRunning("Codex.exe");
  await expect(app.invoke("uninstall_tarvel")).rejects.toThrow("CODEX_RUNNING");
  expect(syncedFiles(profile)).toEqual(managed);
  expect(profile.exists(".tarvel-shim/old")).toBe(true);
  expect(await refreshToken()).not.toBeNull();

  profile.windows.setRunning("Codex.exe", false);
  expect(await app.invoke("uninstall_tarvel")).toMatch(/^已清理 Codex 改动/);
  expect(profile.read(configFile)).not.toContain("gateway-token");
  expect(profile.exists(".tarvel-shim")).toBe(false);
  expect(await refreshToken()).toBeNull();
});

const fileKinds = [
  "a dotfile with profiles, servers and projects",
  "the same from Notepad",
  "a provider without a last line break",
  "a model apart from its provider",
  "a file put together from seed 1",
  "a file put together from seed 2",
  "a file put together from seed 3",
] as const;

/** The root lines and then the sections in an order of the seed's, with its choice of spacing and line ends. */
function putTogether(seed: number, root: string[], sections: string[]): string {
  let state = seed;
  const next = () => {
    state = (state * 1103515245 + 12345) % 2 ** 31;
    return state / 2 ** 31;
  };
  const shuffled = (items: string[]) =>
    items
      .map((item) => [next(), item] as const)
      .sort(([a], [b]) => a - b)
      .map(([, item]) => item);
  const text = [shuffled(root).join("\n"), ...shuffled(sections)].join(next() < 0.5 ? "\n" : "\n\n");
  const ended = next() < 0.5 ? text : text.trimEnd();
  return next() < 0.5 ? ended.replaceAll("\n", "\r\n") : ended;
}

/** Settings files as people keep them, each pointing at a provider of the user's own. */
function usersFiles(own: Company): Record<(typeof fileKinds)[number], string> {
  const { models, gatewayToken } = own.state.activeWorkspace;
  const provider = `[model_providers.mine]
name = "Mine — at home"
base_url = "${own.gatewayUrl}"
wire_api = "responses"
experimental_bearer_token = "${gatewayToken}"
`;
  const sections = [
    provider,
    `[profiles.deep]\nmodel = "${models[1]}"\nmodel_reasoning_effort = "high"\n`,
    `[mcp_servers.docs]\ncommand = "node"\nargs = ["docs-server.js"]\n\n[mcp_servers.docs.env]\nDOCS_ROOT = 'C:\\Users\\Zoë\\Documents'\n`,
    `[projects.'C:\\Users\\Zoë\\src']\ntrust_level = "trusted"\n\n[projects."/home/zoë/代码"]\ntrust_level = "untrusted"\n`,
    `[desktop]\nconversationDetailMode = "STEPS_PROSE" # prose, please\n`,
    "[features]\nstandalone_web_search = false\n",
  ];
  const root = [
    `model = "${models[0]}"  # what my gateway serves`,
    'model_provider = "mine"',
    'approval_policy = "on-request"',
  ];
  const dotfile = `# Zoë's Codex settings, kept in git\n${root.join("\n")}\n\n${sections.join("\n")}`;
  const together = (seed: number) => putTogether(seed, [...root, "# by hand"], sections);
  return {
    "a dotfile with profiles, servers and projects": dotfile,
    "the same from Notepad": dotfile.replaceAll("\n", "\r\n"),
    "a provider without a last line break": `model_provider = "mine"\nmodel = "${models[0]}"\n\n${provider.trim()}`,
    "a model apart from its provider": `# the default\nmodel_provider = "mine"\n\n# until the next one\nmodel = "${models[0]}"\n\n[desktop]\nzoom = 1.25\n\n${provider}\n\n`,
    "a file put together from seed 1": together(1),
    "a file put together from seed 2": together(2),
    "a file put together from seed 3": together(3),
  };
}

/** The keys of `text` that a sync leaves where they are. */
function keptBySync(text: string) {
  const { model, model_provider, model_catalog_json, ...settings } = parse(text);
  const tables = settings as Record<string, Record<string, unknown>>;
  delete tables.desktop?.conversationDetailMode;
  delete tables.features?.standalone_web_search;
  return settings;
}

/** Each of `parts` is in `config.toml`, with the same values. */
function expectSettings(profile: TestProfile, ...parts: object[]): void {
  const settings = codexSettingsAsLines(profile);
  for (const part of parts) expect(settings).toMatchObject(part);
}

async function letTheAgentEdit(profile: TestProfile): Promise<void> {
  await runCodex(profile, ["mcp", "add", "added", "--", "node", "added-server.js"]);
  await runCodex(profile, ["features", "enable", "memories"]);
  await installPlugins(profile, "market", ["demo"]);
}

const agentsEdits = {
  mcp_servers: { added: { command: "node", args: ["added-server.js"] } },
  features: { memories: true },
  plugins: { "demo@market": { enabled: true } },
};

const withOwnProvider = test.extend<{ own: Company }>({
  // biome-ignore lint/correctness/noEmptyPattern: the runner reads a fixture's needs from this pattern
  own: async ({}, use) => {
    const own = await startCompany();
    own.state.modelAnswer = "Answered at home.";
    own.state.activeWorkspace.gatewayToken = "my-own-key";
    await use(own);
    await own.stop();
  },
});

/** The two ways of giving Codex back to the user, with what takes it into the company's hands again. */
const givingBack = {
  "hand-back": { command: "set_chatgpt_login", args: { enabled: true }, resume: { enabled: false } },
  "clean-up": { command: "cleanup_codex_managed", args: {}, resume: null },
} as const;
type Way = keyof typeof givingBack;
const ways = Object.keys(givingBack) as Way[];

/** Gives Codex back, and answers what the program says of it, in English. */
function giveBack(app: Headless, way: Way): Promise<unknown> {
  const { command, args } = givingBack[way];
  return app.invoke(command, { ...args, lang: "en" });
}

describe("giving Codex back", () => {
  withOwnProvider.for(ways.flatMap((way) => fileKinds.map((kind) => [way, kind] as const)))(
    "%s restores %s as the user had it",
    async ([way, kind], { signedIn: app, company, profile, own }) => {
      const text = usersFiles(own)[kind];
      const { command, args, resume } = givingBack[way];
      const notes = "# My notes\n\nBe brief.\n";
      profile.write(configFile, text);
      profile.write(agentsFile, notes);

      await applyConfig(app, company);
      const synced = profile.read(configFile);
      expect(profile.read(keptConfig)).not.toContain(company.state.activeWorkspace.gatewayToken);
      expectSettings(profile, keptBySync(text));
      await applyConfig(app, company);
      expect(profile.read(configFile)).toBe(synced);
      await app.invoke(command, args);
      expect(profile.read(configFile)).toBe(text);

      if (resume) await app.invoke("set_chatgpt_login", resume);
      else await app.invoke("clear_handoff");
      await applyConfig(app, company);
      await letTheAgentEdit(profile);
      expectSettings(profile, keptBySync(text), agentsEdits);
      await applyConfig(app, company);
      expectSettings(profile, keptBySync(text), agentsEdits);
      await app.invoke(command, args);

      const given = profile.read(configFile);
      expectSettings(profile, parse(text.replaceAll("\r\n", "\n")), agentsEdits);
      expect(given).not.toMatch(/tarvel managed|STEPS_COMMANDS|standalone_web_search = true/);
      expect(codexSettingsAsLines(profile).mcp_servers).not.toHaveProperty("tarvel-automation");
      if (way === "clean-up") expect(profile.read(agentsFile)).toBe(notes);
      expect(profile.exists(keptConfig)).toBe(false);
      expect(await codexExec(profile)).toBe(own.state.modelAnswer);
    },
  );
});

/** Every value of the profile's `config.toml` by its key path. Empty tables say nothing and are left out. */
function meaningOf(profile: TestProfile): Map<string, string> {
  const meaning = new Map<string, string>();
  const walk = (table: object, path: string[]) => {
    for (const [key, value] of Object.entries(table)) {
      const isTable = typeof value === "object" && value !== null && !Array.isArray(value) && !(value instanceof Date);
      if (isTable) walk(value, [...path, key]);
      else meaning.set(JSON.stringify([...path, key]), JSON.stringify(value));
    }
  };
  walk(codexSettingsAsLines(profile), []);
  return meaning;
}

/** The user's settings as the user, Codex and the desktop app last left them, with what the syncs took out. */
class UsersSettings {
  readonly #meaning: Map<string, string>;

  constructor(
    readonly profile: TestProfile,
    text: string,
  ) {
    profile.write(configFile, text);
    this.#meaning = meaningOf(profile);
  }

  /** Makes a change of someone else's to the file, and takes what it changed as theirs. */
  async edit(change: () => unknown): Promise<void> {
    const before = meaningOf(this.profile);
    await change();
    const after = meaningOf(this.profile);
    for (const key of before.keys()) if (!after.has(key)) this.#meaning.delete(key);
    for (const [key, value] of after) if (before.get(key) !== value) this.#meaning.set(key, value);
  }

  /** The real agent's own edit of the file. */
  agent(...args: string[]): Promise<void> {
    return this.edit(async () => expect((await runCodex(this.profile, args)).status).toBe(0));
  }

  /** The employee's own edit of the text. */
  byHand(change: (text: string) => string): Promise<void> {
    return this.edit(() => this.profile.write(configFile, change(this.profile.read(configFile))));
  }

  /** The desktop app, which writes its detail mode over the one that the sync wrote. */
  desktopApp(mode: string): Promise<void> {
    return this.edit(() => {
      const synced = this.profile.read(configFile);
      expect(synced).toContain('"STEPS_COMMANDS"');
      this.profile.write(configFile, synced.replace(/"STEPS_COMMANDS"/, `"${mode}"`));
    });
  }

  /** The check of every give-back: each key of the user's in its own table with its value, and nothing else. */
  expectGivenBack(): void {
    expect(Object.fromEntries(meaningOf(this.profile))).toEqual(Object.fromEntries(this.#meaning));
  }
}

/** A sync under the workspace's `policy`. */
type Sync = (policy?: Policy) => Promise<unknown>;

/** The marker lines of the blocks that a sync writes, by which of them the employee deletes. */
const ourMarkers = {
  "top block's markers": /^# (>>>|<<<) tarvel managed \(top\) (>>>|<<<)$/,
  "provider block's end marker": /^# <<< tarvel managed \(provider\) <<<$/,
  markers: /^# (>>>|<<<) tarvel managed \(.*\) (>>>|<<<)$/,
};

function withoutLines(text: string, lines: RegExp): string {
  const kept = text.split("\n").filter((line) => !lines.test(line));
  expect(kept.length).toBeLessThan(text.split("\n").length);
  return kept.join("\n");
}

describe("giving Codex back after Codex rewrote the file", () => {
  const ownProvider = (own: Company) => {
    const { models, gatewayToken } = own.state.activeWorkspace;
    const keys = `name = "Mine"\nbase_url = "${own.gatewayUrl}"\nwire_api = "responses"\nexperimental_bearer_token = "${gatewayToken}"`;
    return { model: `model = "${models[0]}"\nmodel_provider = "mine"\n`, keys };
  };
  const ownServersAndModel = (own: Company) => {
    const { model, keys } = ownProvider(own);
    return `${model}\n[model_providers.mine]\n${keys}\n\n[mcp_servers.docs]\ncommand = "node"\n\n[features]\nmemories = true\n\n[tui]\ntheme = "dark"\n`;
  };
  const sequences = {
    "a file of MCP servers only": {
      text: () =>
        '[mcp_servers.docs]\ncommand = "node"\nargs = ["docs.js"]\n\n[mcp_servers.docs.env]\nROOT = "C:\\\\docs"\n',
      run: async (settings: UsersSettings, sync: Sync) => {
        await sync();
        await settings.agent("mcp", "add", "added", "--", "node", "added.js");
        await sync();
        await settings.desktopApp("STEPS_PROSE");
        await settings.agent("mcp", "remove", "docs");
      },
    },
    "a file that begins with the servers that Codex removes": {
      text: () => '[mcp_servers.docs]\ncommand = "node"\n\n[tui]\ntheme = "dark"\n',
      run: async (settings: UsersSettings, sync: Sync) => {
        await sync();
        await settings.agent("mcp", "remove", "docs");
      },
    },
    "dotted keys that begin with the user's model": {
      text: (own: Company) => {
        const { model, keys } = ownProvider(own);
        return `${model}features.memories = true\n${keys.replaceAll(/^/gm, "model_providers.mine.")}\n`;
      },
      run: async (settings: UsersSettings, sync: Sync) => {
        await sync();
        await settings.agent("features", "disable", "memories");
        await sync();
        await settings.agent("mcp", "add", "added", "--", "node", "added.js");
        await settings.agent("features", "enable", "chronicle");
      },
    },
    "inline tables": {
      text: (own: Company) => {
        const { model, keys } = ownProvider(own);
        const inline = keys.replaceAll("\n", ", ");
        return `${model}features = { memories = true, chronicle = true }\nmodel_providers = { mine = { ${inline} } }\n`;
      },
      run: async (settings: UsersSettings, sync: Sync) => {
        await sync();
        await settings.agent("features", "disable", "memories");
        await sync();
        await settings.edit(() => installPlugins(settings.profile, "market", ["demo"]));
      },
    },
    "a server that the policy denies for a while": {
      text: () =>
        '[mcp_servers.docs]\ncommand = "node"\nargs = ["docs.js"]\n\n[mcp_servers.docs.env]\nROOT = "C:\\\\docs"\n\n[mcp_servers.mail]\ncommand = "mail"\n',
      run: async (settings: UsersSettings, sync: Sync) => {
        const servers = () => Object.keys(codexSettings(settings.profile).mcp_servers);
        const denied = { mcp: { deny: ["docs"] } };
        await sync(denied);
        await sync(denied);
        expect(servers()).not.toContain("docs");
        await sync();
        expect(servers()).toContain("docs");
        await sync(denied);
        await settings.agent("mcp", "remove", "mail");
      },
    },
    ...Object.fromEntries(
      Object.entries(ourMarkers).map(([which, markers]) => [
        `a file whose ${which} the employee deleted`,
        {
          text: ownServersAndModel,
          run: async (settings: UsersSettings, sync: Sync) => {
            await sync();
            await settings.byHand((text) => withoutLines(text, markers));
          },
        },
      ]),
    ),
    "a file whose markers the employee deleted before a sync": {
      text: ownServersAndModel,
      run: async (settings: UsersSettings, sync: Sync) => {
        await sync();
        const synced = settings.profile.read(configFile);
        await settings.byHand((text) => withoutLines(text, ourMarkers.markers));
        await sync();
        expect(settings.profile.read(configFile)).toBe(synced);
      },
    },
    "a file whose desktop table the employee moved": {
      text: ownServersAndModel,
      run: async (settings: UsersSettings, sync: Sync) => {
        await sync();
        await settings.byHand((text) => {
          const desktop = '[desktop]\nconversationDetailMode = "STEPS_COMMANDS"\n';
          expect(text).toContain(desktop);
          return text.replace(desktop, "").replace("[mcp_servers.docs]", `${desktop}\n[mcp_servers.docs]`);
        });
      },
    },
    "a file of a marketplace and a server": {
      text: () =>
        '[marketplaces.shop]\nsource = "/srv/market"\nsource_type = "local"\n\n[mcp_servers.docs]\ncommand = "node"\n',
      run: async (settings: UsersSettings, sync: Sync) => {
        await sync();
        await settings.agent("mcp", "add", "added", "--", "node", "added.js");
      },
    },
    "an inline server that the policy denies, added again meanwhile": {
      text: () => 'mcp_servers = { docs = { command = "node", args = ["docs.js"] }, mail = { command = "mail" } }\n',
      run: async (settings: UsersSettings, sync: Sync) => {
        const denied = { mcp: { deny: ["docs"] } };
        await sync(denied);
        await settings.agent("mcp", "add", "docs", "--", "node", "docs-2.js");
        await sync(denied);
      },
    },
  } as const;
  withOwnProvider.for(ways.flatMap((way) => Object.keys(sequences).map((name) => [way, name] as const)))(
    "the %s gives back %s",
    async ([way, name], { signedIn: app, company, profile, own }) => {
      const sequence = sequences[name as keyof typeof sequences];
      const text = sequence.text(own);
      const settings = new UsersSettings(profile, text);
      await sequence.run(settings, (policy = {}) => {
        company.state.activeWorkspace.policy = policy;
        return applyConfig(app, company);
      });

      await giveBack(app, way);
      settings.expectGivenBack();
      if (way === "clean-up") expect((await runCodex(profile, ["features", "list"])).status).toBe(0);
      if (text.includes("mine")) expect(await codexExec(profile)).toBe(own.state.modelAnswer);
    },
  );
});

/** Records that a give-back cannot use, with how it tells the user why. */
const unusableRecords = {
  damaged: { record: "{ damaged", why: "the record that kept them is damaged and now lies at" },
  "kept for another Codex home": {
    record: JSON.stringify({ config: "D:\\other\\config.toml", original: 'model = "o1"\n', synced: "" }),
    why: "the record found was kept for another Codex home, and now lies at",
  },
};
type UnusableRecord = keyof typeof unusableRecords;

test.for(ways.flatMap((way) => (Object.keys(unusableRecords) as UnusableRecord[]).map((kind) => [way, kind] as const)))(
  "the %s beside a record that is %s takes away all that is ours, and says what did not come back",
  async ([way, kind], { signedIn: app, company, profile }) => {
    const { record, why } = unusableRecords[kind];
    profile.write(
      configFile,
      'model = "o3"\n\n[desktop]\nconversationDetailMode = "STEPS_PROSE"\n\n[tui]\ntheme = "dark"\n',
    );
    await applyConfig(app, company);
    profile.write(keptConfig, record);
    await applyConfig(app, company);
    expect(profile.read(".tarvel/config-original.damaged.json")).toBe(record);

    // The sync brought a features table of its own: the user had no web-search switch to lose.
    expect(await giveBack(app, way)).toContain(
      "Could not give back model, model_provider, model_catalog_json, model_reasoning_effort, " +
        "desktop.conversationDetailMode in config.toml as they were before the first sync: " +
        `${why} ${profile.path(".tarvel/config-original.damaged.json")}`,
    );
    expect(codexSettings(profile)).toEqual({ tui: { theme: "dark" } });
    expect(profile.exists(keptConfig)).toBe(false);
    if (way === "clean-up") expect((await runCodex(profile, ["features", "list"])).status).toBe(0);
  },
);
