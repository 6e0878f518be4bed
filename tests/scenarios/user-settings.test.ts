import { mkdirSync, readdirSync, readFileSync } from "node:fs";
import { parse } from "smol-toml";
import { AppServer, codexExec, runCodex } from "../support/codex";
import type { TestProfile } from "../support/profile";
import { describe, expect, test } from "../support/scenario";
import {
  applyConfig,
  codexSettings,
  codexSettingsAsLines,
  configFile,
  resyncConfig,
  switchWorkspace,
  withholdCatalog,
} from "../support/sync";

const handWritten = `# My own notes, which must stay.
approval_policy = "never"
developer_instructions = """
model = "not a key"
[not.a.table]
# >>> tarvel managed (top) >>>
"""

[model_providers.mine]
name = "mine"
base_url = "http://localhost:1"
request_max_retries = 1

[profiles.fast]
model = "small"
model_provider = "mine"

[projects.'C:\\work']
trust_level = "untrusted"

[[skills.config]]
path = "/skills/a"
enabled = false

[[skills.config]]
path = "/skills/b"
enabled = false
`;

/** The settings without those that the program owns. */
function usersSettings(profile: TestProfile) {
  const { model, model_provider, model_catalog_json, model_reasoning_effort, ...rest } = codexSettingsAsLines(profile);
  for (const [table, key] of [
    ["model_providers", "tarvel"],
    ["marketplaces", "tarvel-curated"],
    ["mcp_servers", "tarvel-automation"],
    ["features", "standalone_web_search"],
    ["desktop", "conversationDetailMode"],
  ] as const) {
    delete rest[table]?.[key];
    if (Object.keys(rest[table] ?? {}).length === 0) delete rest[table];
  }
  return rest;
}

/** The agent puts each of these beside its siblings, and so between the program's marker lines. */
async function letTheAgentEdit(profile: TestProfile): Promise<void> {
  await runCodex(profile, ["mcp", "add", "mine", "--env", "KEY=secret", "--", "npx", "server"]);
  await runCodex(profile, ["features", "enable", "memories"]);
  const server = await AppServer.start(profile);
  for (const [keyPath, value] of [
    ["personality", "pragmatic"],
    ['projects."/srv/app".trust_level', "trusted"],
    ["windows.sandbox", "unelevated"],
  ]) {
    await server.request("config/value/write", { keyPath, value, mergeStrategy: "upsert" });
  }
  await server.stop();
}

const agentsEdits = {
  personality: "pragmatic",
  features: { memories: true },
  mcp_servers: { mine: { command: "npx", args: ["server"], env: { KEY: "secret" } } },
  projects: { "/srv/app": { trust_level: "trusted" } },
  windows: { sandbox: "unelevated" },
};

test.beforeEach(({ company }) => withholdCatalog(company));

describe("what the user and the agent added", () => {
  const fromNotepad = `\uFEFF${handWritten}[ features ] # mine\nhooks = true`.replaceAll("\n", "\r\n");

  test.for([
    ["no file", ""],
    ["a file from Notepad", fromNotepad],
  ] as const)("keeps its meaning, starting from %s", async ([, text], { signedIn: app, company, profile }) => {
    if (text) profile.write(configFile, text);
    await applyConfig(app, company);
    expect(usersSettings(profile)).toEqual(parse(text.replace("\uFEFF", "").replaceAll("\r", "")));
    await letTheAgentEdit(profile);
    const edited = profile.read(configFile);
    const settings = usersSettings(profile);
    expect(settings).toMatchObject(agentsEdits);

    const steps = Object.entries({
      sync: () => applyConfig(app, company),
      "workspace switch": () => switchWorkspace(app, company, company.state.workspaces.pro),
      "hand-back": () => app.invoke("set_chatgpt_login", { enabled: true }),
      return: () => app.invoke("set_chatgpt_login", { enabled: false }),
      "clean-up": () => app.invoke("cleanup_codex_managed"),
    });
    // Each step comes first once, and so meets the file just as the agent left it.
    for (const first of steps.keys()) {
      await app.invoke("clear_handoff");
      profile.write(configFile, edited);
      for (const [name, step] of steps.slice(first)) {
        await step();
        expect(usersSettings(profile), `after the ${name}`).toEqual(settings);
        const once = profile.read(configFile);
        await step();
        expect(profile.read(configFile), `after the second ${name}`).toBe(once);
      }
    }

    const { desktop, ...left } = codexSettings(profile);
    expect(left).toEqual(settings);
    if (text) expect(profile.read(configFile)).toContain("# My own notes, which must stay.");
    expect(await runCodex(profile, ["mcp", "get", "mine"])).toMatchObject({ status: 0 });
  });

  test("survives syncs that run while the page adds servers", async ({ signedIn: app, company, profile }) => {
    const names = Array.from({ length: 40 }, (_, index) => `server${index}`);
    const addAll = async () => {
      for (const name of names) await app.invoke("add_mcp_server", { name, command: "npx", args: [] });
    };
    await Promise.all([addAll(), ...names.slice(0, 8).map(() => resyncConfig(app, company))]);
    expect(Object.keys(usersSettings(profile).mcp_servers)).toEqual(names);
    expect(codexSettings(profile).model_provider).toBe("tarvel");
  });
});

describe("a config.toml that cannot be understood stays as it was", () => {
  test("when it does not parse, and the report quotes none of it", async ({ signedIn: app, company, profile }) => {
    const text = '[mcp_servers.mine.env]\nKEY = "top-secret" oops\n';
    profile.write(configFile, text);

    await expect(applyConfig(app, company)).rejects.toThrow(/^生成的 config\.toml 自校验失败.*\(line 2, column \d+\)$/);
    expect(profile.read(configFile)).toBe(text);
    const reports = () => company.requestsTo("POST /api/v1/me/error").map(({ json }) => json);
    await expect.poll(reports).toMatchObject([{ kind: "config_selfvalidate" }]);
    expect(JSON.stringify([app.lines, app.stderr, reports()])).not.toContain("top-secret");
  });

  test.for([
    ["is not UTF-8", Buffer.from("# \xd6\xd0\xce\xc4\n", "latin1"), /UTF-8/],
    ["cannot be read", undefined, /os error/],
  ] as const)("when it %s", async ([, bytes, error], { signedIn: app, company, profile }) => {
    const path = profile.path(configFile);
    if (bytes) profile.write(configFile, bytes);
    else mkdirSync(path);

    await expect(applyConfig(app, company)).rejects.toThrow(error);
    await expect(resyncConfig(app, company)).rejects.toThrow(error);
    await expect(app.invoke("set_chatgpt_login", { enabled: true })).rejects.toThrow("无法读取 Codex config.toml");
    const cleanedUp = String(await app.invoke("cleanup_codex_managed", { lang: "en" }));
    expect(cleanedUp).toContain(`${path} cannot be read as text, and was left as it is: `);
    expect(cleanedUp).toMatch(error);
    expect(bytes ? readFileSync(path) : readdirSync(path)).toEqual(bytes ?? []);
  });
});

describe("a setting of the user's with which the agent refuses what a sync writes", () => {
  test.for([
    [
      "allows only a ChatGPT sign-in",
      "# <<< tarvel managed (top) <<<",
      'forced_login_method = "chatgpt"',
      /ChatGPT login is required/,
    ],
    [
      "takes the provider's key from a variable",
      "[model_providers.tarvel]",
      'env_key = "MY_KEY"',
      /variable: `MY_KEY`/,
    ],
    [
      "gives the provider a command for its key",
      "[model_providers.tarvel]",
      'auth = { command = "print-key" }',
      /provider auth cannot be combined/,
    ],
  ] as const)(
    "is named, with its line, when it %s",
    async ([, after, setting, agentsWords], { signedIn: app, company, profile }) => {
      await applyConfig(app, company);
      profile.write(configFile, profile.read(configFile).replace(`${after}\n`, `${after}\n${setting}\n`));
      const { codex_refusals } = await resyncConfig(app, company);
      const line = profile.read(configFile).split("\n").indexOf(setting) + 1;
      const name = setting.split(" ")[0];

      expect(line).toBeGreaterThan(1);
      expect(codex_refusals).toEqual([expect.stringMatching(new RegExp(`^config\\.toml 第 ${line} 行.*${name}`))]);
      expect((await applyConfig(app, company)).codex_refusals).toEqual(codex_refusals);
      const steps = await app.invokeForEvent<{ ok: boolean; detail: string }[]>(
        "gateway_selftest",
        { adminUrl: company.url, lang: "en" },
        "selftest-done",
      );
      expect(steps[2]).toMatchObject({ ok: false, detail: expect.stringContaining(`${name} `) });
      expect(steps[2]?.detail).toContain(`on line ${line} of config.toml`);
      await expect(codexExec(profile)).rejects.toThrow(agentsWords);
    },
  );
});
