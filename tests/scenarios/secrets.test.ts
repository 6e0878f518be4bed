import { readdirSync, readFileSync } from "node:fs";
import { join, relative } from "node:path";
import { codexExec, gatewayConfig, noRetries } from "../support/codex";
import type { TestProfile } from "../support/profile";
import { expect, test } from "../support/scenario";

/** One secret in each form that gateways, libraries and people write. Each holds the word that must never come out. */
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
];
const planted = forms.join(" ");
const word = "s3cret";

const otherProvider = `
[model_providers.other]
name = "other"
base_url = "https://me:s3cret-20@other.example/v1?key=s3cret-21"
experimental_bearer_token = "s3cret-22"
`;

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
  const { gatewayToken } = company.state.activeWorkspace;
  profile.write(
    ".codex/config.toml",
    gatewayConfig(company).replaceAll("company", "tarvel") + noRetries + otherProvider,
  );
  profile.windows.setRegistryValue("ProxyServer", "REG_SZ", "me:s3cret-23@proxy:80");
  profile.windows.setRegistryValue("AutoConfigURL", "REG_SZ", "http://proxy/a.pac?key=s3cret-24");
  // The company's stand-in is a proxy too.
  const app = startApp({ env: { HTTP_PROXY: `${company.url.replace("://", "://me:s3cret-25@")}/?key=s3cret-26` } });
  const { access } = await app.signIn(company);

  // The real agent copies what the gateway said into its rollout.
  company.faults.fail("POST /v1/responses", 401, { once: true, body: { error: { message: planted } } });
  await expect(codexExec(profile)).rejects.toThrow();
  expect(rollouts(profile)).toContain(word);

  const errorReport = company.faults.stall("POST /api/v1/me/error");
  await app.invoke("record_client_error", { message: forms.join("\n"), kind: "error" });
  await app.invoke("report_error", { message: planted, stack: forms.join("\n    at "), kind: "error" });
  expect((await errorReport.arrived).body).not.toContain(word);
  errorReport.release();

  await app.invoke("webview_boot_event", { stage: "script-error", detail: planted });
  await app.invoke("webview_boot_event", { stage: planted, detail: null });
  await app.invoke("webview_boot_event", { stage: "ui-ready", detail: "login" });

  company.faults.fail("GET /v1/models", 401, { body: planted });
  company.faults.fail("POST /v1/responses", 400, { body: { error: { message: planted } } });
  await app.invokeForEvent(
    "test_model",
    { adminUrl: company.url, model: company.state.activeWorkspace.models[0] },
    "model-test-done",
  );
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
  const events = await app.invoke<{ type: string }[]>("activity_log");
  expect(events.map(({ type }) => type)).toEqual(
    expect.arrayContaining(["llm.error", "client.error", "model.test", "config.sync"]),
  );
  await app.invoke("export_activity_audit");

  const files = ourFiles(profile);
  expect([...files.keys()].map((path) => relative(profile.home, path))).toEqual(
    expect.arrayContaining([".codex/tarvel-activity.jsonl", ".codex/tarvel-webview-startup.jsonl"]),
  );
  const everything = [JSON.stringify(app.lines), app.stderr, ...files.values()].join("\n");
  for (const secret of [word, gatewayToken, access]) expect(everything).not.toContain(secret);
});
