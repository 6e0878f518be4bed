import { randomBytes } from "node:crypto";
import { chmodSync, readdirSync, readFileSync, statSync } from "node:fs";
import { join, relative } from "node:path";
import { type JsonLibrary, spelledJson } from "../../dev/company/json-libraries";
import { codexExec, gatewayConfig, noRetries } from "../support/codex";
import type { TestProfile } from "../support/profile";
import { expect, test } from "../support/scenario";
import { applyConfig, byokChannel, configFile, keptConfig } from "../support/sync";

/**
 * One secret in each form that gateways, libraries, identity servers and people write. Each holds the word that must
 * never come out.
 */
const forms = [
  '{"access_token": "s3cret-01"}',
  '"API_KEY" :"s3cret-02"',
  '{"Refresh_Token":"s3cret-03\\"quoted"}',
  '"token" : "s3cret-04"',
  '"Password":"s3cret-05"',
  '"client_secret":"s3cret-06"',
  '"authorization": "Bearer s3cret-07"',
  "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.s3cret08Signature",
  "Invalid API key sk-s3cret09abcdefghijklmnop",
  "sk-proj-s3cret10abcdefghijklmnop",
  "sk-ant-api03-s3cret11abcdefghijklmnop",
  "Authorization: Basic s3cret12",
  "x-api-key: s3cret-13",
  "api-key: s3cret-14",
  "password=s3cret-15",
  "wss://user:s3cret-16@relay.example/ws",
  "http://proxy.example:3128/?auth=s3cret-17",
  "Bearer s3cret-18 token=s3cret-19",
  "grant_type=client_credentials&client_secret=s3cret-27&scope=all",
  "api_key = s3cret-28",
  '{"error":"{\\"detail\\":\\"{\\\\\\"api_key\\\\\\": \\\\\\"s3cret-29\\\\\\"}\\"}"}',
  "invalid bearer token s3cret-30",
  "h=Authorization%3A%20Bearer%20s3cret-31",
  "Authorization:\tBearer\ts3cret-32",
  '"Authorization:\\tBearer\\ts3cret-33"',
  "Cookie: theme=dark; sid=s3cret-34",
  "Set-Cookie: sid=s3cret-35; Path=/; HttpOnly",
  "-----BEGIN RSA PRIVATE KEY-----\nMIIEs3cret36AAKCAQEA\n-----END RSA PRIVATE KEY-----",
  '{"private_key": "s3cret-37"}',
  "ghp_s3cret38aaaaaaaaaaaaaaaaaaaaaaaaaa github_pat_11s3cret39aaaaaaaaaaaaaaaaa",
  "AKIAs3cret40EXAMPLE1 xoxb-1234-s3cret41abcd AIzas3cret42aaaaaaaaaaaaaaaaaaaaaaaaaa",
  'db_passwd: \'s3cret-43\' aws_credential=s3cret-44 session_key: s3cret-45 "sessionKey": "s3cret-46"',
  '{"credentials": {"user": "ann", "id": "s3cret-50"}, "privateKey": "s3cret-51"}',
  "AWS_SECRET_ACCESS_KEY=s3cret-52 Ocp-Apim-Subscription-Key: s3cret-53",
];
/** What reads like a secret and is none: it stays as it was. */
const readable = [
  'WWW-Authenticate: Bearer realm="api"',
  '"total_tokens":3',
  '"token_type":"bearer"',
  '"max_output_tokens":64',
];
const planted = [...forms, ...readable].join(" ");
const word = "s3cret";

/** The user's own secrets in `config.toml`, which the program reads and must therefore mask wherever they turn up. */
const usersSecrets = ["s3cret-22-provider", "s3cret-47-header", "s3cret-48-mcp-env"];
const otherProvider = `
[model_providers.other]
name = "other"
base_url = "https://me:s3cret-20@other.example/v1?key=s3cret-21"
experimental_bearer_token = "${usersSecrets[0]}"
http_headers = { "X-Team-Key" = "${usersSecrets[1]}" }

[mcp_servers.docs]
command = "docs-mcp-that-is-not-installed"

[mcp_servers.docs.env]
DOCS_KEY = "${usersSecrets[2]}"
`;
const proxyPassword = "s3cret-25-proxy";
const byokKey = "s3cret-49-byok-key";

/** Every file of ours in the profile, with its text. The agent's own files are the agent's. */
function ourFiles(profile: TestProfile): Map<string, string> {
  const files = new Map<string, string>();
  for (const entry of readdirSync(profile.home, { recursive: true, withFileTypes: true })) {
    const path = join(entry.parentPath, entry.name);
    if (entry.isFile() && /(^|\/)\.?tarvel/.test(relative(profile.home, path))) {
      files.set(path, readFileSync(path, "utf8"));
    }
  }
  return files;
}

function rollouts(profile: TestProfile): string {
  const sessions = profile.path(".codex/sessions");
  return readdirSync(sessions, { recursive: true, encoding: "utf8" })
    .filter((name) => name.endsWith(".jsonl"))
    .map((name) => readFileSync(join(sessions, name), "utf8"))
    .join("");
}

test("no writer lets a secret through, in any form", async ({ startApp, company, profile }) => {
  const { pro } = company.state.workspaces;
  const { gatewayToken } = company.state.activeWorkspace;
  profile.write(
    ".codex/config.toml",
    gatewayConfig(company).replaceAll("company", "tarvel") + noRetries + otherProvider,
  );
  profile.windows.setRegistryValue("ProxyServer", "REG_SZ", "me:s3cret-23@proxy:80");
  profile.windows.setRegistryValue("AutoConfigURL", "REG_SZ", "http://proxy/a.pac?key=s3cret-24");
  // The company's stand-in is a proxy too.
  const proxy = `${company.url.replace("://", `://me:${proxyPassword}@`)}/?key=s3cret-26`;
  const app = startApp({ env: { HTTP_PROXY: proxy } });
  // The real agent copies what the gateway said into its rollout.
  company.faults.fail("POST /v1/responses", 401, { once: true, body: { error: { message: planted } } });
  await expect(codexExec(profile)).rejects.toThrow();
  expect(rollouts(profile)).toContain(word);

  const { access, refresh } = await app.signIn(company, pro);
  await applyConfig(app, company);
  const channels = [byokChannel({ api_key: byokKey })];
  const savedChannels = await app.invoke("save_byok_channels", { channels, plan: "pro" });

  // A page may quote any of them bare, as the text of a failed request.
  const held = [gatewayToken, pro.gatewayToken, access, refresh, ...usersSecrets, proxyPassword, byokKey];
  const quoted = held.map((secret) => `request failed (${secret})`);
  const errorReport = company.faults.stall("POST /api/v1/me/error");
  await app.invoke("record_client_error", { message: [...forms, ...quoted, ...readable].join("\n"), kind: "error" });
  await app.invoke("report_error", { message: `${planted} ${quoted}`, stack: forms.join("\n    at "), kind: "error" });
  expect((await errorReport.arrived).body).not.toContain(word);
  errorReport.release();

  await app.invoke("webview_boot_event", { stage: "script-error", detail: planted });
  await app.invoke("webview_boot_event", { stage: planted, detail: null });
  await app.invoke("webview_boot_event", { stage: "ui-ready", detail: "login" });

  company.faults.fail("GET /v1/models", 401, { body: planted });
  company.faults.fail("POST /v1/responses", 400, { body: { error: { message: planted } } });
  const modelTest = await app.invokeForEvent(
    "test_model",
    { adminUrl: company.url, model: pro.models[0] },
    "model-test-done",
  );
  const selftest = await app.invokeForEvent("gateway_selftest", { adminUrl: company.url, lang: "en" }, "selftest-done");
  const bundle = await app.invokeForEvent<string>(
    "diagnostic_bundle",
    { adminUrl: company.url, lang: "en" },
    "diagnostic-bundle-done",
  );
  expect(bundle).toContain(`env HTTP_PROXY: ${company.url.replace("://", "://***@")}/\n`);
  expect(bundle).toMatch(/\nFAIL Gateway token validity GET \/models \[HTTP 401\]: .*\nraw: /);
  expect(bundle).toMatch(/== Recent errors \(local\) ==\n(.+\n)*\[.+\] client\.error /);

  company.faults.answer("GET /api/v1/me/config", `{"data":${planted}`, { once: true });
  await app.invokeForEvent("apply_codex_config", { adminUrl: company.url }, "config-applied");
  const events = await app.invoke<{ type: string; error?: string }[]>("activity_log");
  expect(events.map(({ type }) => type)).toEqual(
    expect.arrayContaining(["llm.error", "client.error", "model.test", "config.sync"]),
  );
  const clientError = events.find(({ type }) => type === "client.error")?.error ?? "";
  for (const text of readable) expect(clientError).toContain(text);
  await app.invoke("export_activity_audit");
  await app.stop();

  const files = ourFiles(profile);
  expect([...files.keys()].map((path) => relative(profile.home, path))).toEqual(
    expect.arrayContaining([".codex/tarvel-activity.jsonl", ".codex/tarvel-webview-startup.jsonl"]),
  );
  // The user's part of config.toml, kept for the hand-back, holds the user's own keys as they stand, and none of ours.
  const kept = files.get(profile.path(keptConfig)) ?? "";
  files.delete(profile.path(keptConfig));
  expect(kept).toContain(usersSecrets[0]);
  for (const secret of [gatewayToken, pro.gatewayToken, access, refresh, proxyPassword, byokKey]) {
    expect(kept).not.toContain(secret);
  }
  const received = company.requests.filter(({ path }) => path.startsWith("/api/")).map(({ body }) => body);
  const outputs = new Map([
    // The page's own channels come back to it, key and all, for it to edit them.
    ["the answers", JSON.stringify([app.lines.filter(({ value }) => value !== savedChannels), modelTest, selftest])],
    ["standard error", app.stderr],
    ["the admin server's requests", received.join("\n")],
    ...[...files].map(([path, text]) => [relative(profile.home, path), text] as const),
  ]);
  const leaks = [word, ...held].flatMap((secret) =>
    [...outputs].filter(([, text]) => text.includes(secret)).map(([name]) => `${secret} in ${name}`),
  );
  expect(leaks).toEqual([]);
});

/** A token as base64 spells it, with the "/" that PHP's JSON escapes and the "+" that .NET's does. */
function base64Token(name: string): string {
  return `${name}/${randomBytes(12).toString("base64url")}+${randomBytes(6).toString("base64url")}`;
}

function lowerCaseEscapes(encoded: string): string {
  return encoded.replace(/%[0-9A-F]{2}/g, (digits) => digits.toLowerCase());
}

/**
 * How a server or a page may give a secret back: as it is, in the JSON of each library, percent-encoded, or cut; and
 * each of these as a string of JSON holds it, as the activity log and our answers do.
 */
function spellingsOf(secret: string): string[] {
  const inJson = (library: JsonLibrary) => spelledJson(secret, library).slice(1, -1);
  const encoded = encodeURIComponent(secret);
  const spellings = [secret, inJson("php"), inJson("dotnet"), encoded, lowerCaseEscapes(encoded), secret.slice(0, 12)];
  return [...new Set(spellings.flatMap((spelling) => [spelling, JSON.stringify(spelling).slice(1, -1)]))];
}

test("a held secret is masked in every spelling in which servers and pages quote it", async ({
  startApp,
  company,
  profile,
}) => {
  const { pro } = company.state.workspaces;
  pro.gatewayToken = base64Token("gateway");
  const tokens = { access: base64Token("access"), refresh: base64Token("refresh") };
  company.state.scriptedTokens.push(tokens);
  company.state.activeWorkspace = pro;
  // The user's MCP servers hold more keys than the program could remember, were it to count them.
  const manyKeys = Array.from({ length: 300 }, (_, number) => `KEY_${number} = "mcp-env-value-${number}"`);
  const docsServer = `[mcp_servers.docs]\ncommand = "docs-mcp-that-is-not-installed"\n\n[mcp_servers.docs.env]`;
  const agentConfig = gatewayConfig(company).replaceAll("company", "tarvel") + noRetries;
  profile.write(configFile, `${agentConfig}\n${docsServer}\n${manyKeys.join("\n")}\n`);
  // The real agent copies what the gateway said into its rollout.
  company.faults.quoteToken("POST /v1/responses", 401, "dotnet", { once: true });
  await expect(codexExec(profile)).rejects.toThrow();
  expect(spellingsOf(pro.gatewayToken).some((spelling) => rollouts(profile).includes(spelling))).toBe(true);

  const app = startApp();
  await app.signIn(company, pro);
  await applyConfig(app, company);

  // The user adds an MCP server with a key while the program runs, and a page quotes the key at once.
  const lateKey = base64Token("late-key");
  const lateServer = `[mcp_servers.late]\ncommand = "late-mcp-that-is-not-installed"\n\n[mcp_servers.late.env]`;
  profile.write(configFile, `${profile.read(configFile)}\n${lateServer}\nLATE_KEY = "${lateKey}"\n`);
  const held = [tokens.access, tokens.refresh, pro.gatewayToken, lateKey];

  // A page names what failed by its address, which holds the tokens percent-encoded.
  const addresses = held.map((secret) => `https://cdn.example/assets/${encodeURIComponent(secret)}/chunk.js`);
  const ordinary = ['"token_type":"bearer"', 'WWW-Authenticate: Bearer realm="api"', "max_output_tokens"];
  const quoted = held.map((secret) => `(${secret})`).join(" ");
  const pageError = `Loading chunk failed: ${addresses.join(" ")} ${lowerCaseEscapes(addresses[0] ?? "")} ${quoted}`;
  await app.invoke("record_client_error", { message: `${pageError} ${ordinary.join(" ")}`, kind: "error" });
  // The token straddles the cut, which would leave 14 of its characters.
  const straddling = `${"x".repeat(1986)}${tokens.access} and more`;
  await app.invoke("record_client_error", { message: straddling, kind: "unhandledrejection" });
  const errorReport = company.faults.stall("POST /api/v1/me/error");
  await app.invoke("report_error", { message: pageError, stack: `at ${addresses[1]}`, kind: "error" });
  await errorReport.arrived;
  errorReport.release();
  await app.invoke("webview_boot_event", { stage: "script-error", detail: pageError });

  // Each server quotes what it refused as its platform's JSON spells it.
  const reports: unknown[] = [];
  const diagnose = async () => {
    const args = { adminUrl: company.url, lang: "en" };
    reports.push(await app.invokeForEvent("gateway_selftest", args, "selftest-done"));
    reports.push(await app.invokeForEvent("diagnostic_bundle", args, "diagnostic-bundle-done"));
  };
  const admin = company.faults.quoteToken("GET /api/v1/me/config", 422, "php");
  await diagnose();
  admin.release();
  const gateway = ["GET /v1/models", "POST /v1/responses"].map((route) =>
    company.faults.quoteToken(route, 401, "dotnet"),
  );
  await diagnose();
  expect(JSON.stringify(reports)).toMatch(/HTTP 422.*HTTP 401/);
  for (const fault of gateway) fault.release();

  const events = await app.invoke<{ type: string; error?: string }[]>("activity_log");
  expect(events.map(({ type }) => type)).toEqual(expect.arrayContaining(["llm.error", "client.error"]));
  const clientErrors = JSON.stringify(events.filter(({ type }) => type === "client.error"));
  for (const word of ordinary) expect(clientErrors).toContain(JSON.stringify(word).slice(1, -1));
  const audit = await app.invoke<string>("export_activity_audit");
  await app.stop();

  const files = ourFiles(profile);
  const kept = files.get(profile.path(keptConfig)) ?? "";
  files.delete(profile.path(keptConfig));
  const outputs = new Map([
    ["the self-tests and reports", JSON.stringify(reports)],
    ["the activity view", JSON.stringify(events)],
    ["the audit export", audit],
    [
      "the error reports",
      company
        .requestsTo("POST /api/v1/me/error")
        .map(({ body }) => body)
        .join("\n"),
    ],
    ["standard error", app.stderr],
    ["the kept config.toml", kept],
    ...[...files].map(([path, text]) => [relative(profile.home, path), text] as const),
  ]);
  const leaks = held.flatMap((secret) =>
    spellingsOf(secret).flatMap((spelling) =>
      [...outputs].filter(([, text]) => text.includes(spelling)).map(([name]) => `${spelling} in ${name}`),
    ),
  );
  expect(leaks).toEqual([]);
});

test("a file that holds the token is its owner's alone, and a killed write leaves none behind", async ({
  startApp,
  company,
  profile,
}) => {
  profile.write(configFile, '# mine\nmodel = "o3"\n');
  chmodSync(profile.path(configFile), 0o644);
  chmodSync(profile.path(".codex"), 0o755);
  const leftovers = [`${configFile}.0badf00d.tarvel-tmp`, ".codex/AGENTS.md.1234abcd.tarvel-tmp"];
  for (const name of leftovers)
    profile.write(name, `experimental_bearer_token = "${company.state.activeWorkspace.gatewayToken}"`);

  const app = startApp();
  await app.signIn(company);
  await applyConfig(app, company);

  expect(statSync(profile.path(configFile)).mode & 0o777).toBe(0o600);
  expect(readFileSync(profile.path(configFile), "utf8")).toContain(company.state.activeWorkspace.gatewayToken);
  for (const name of leftovers) expect(profile.exists(name), name).toBe(false);
});
