import { expect, test } from "vitest";
import { readValue } from "./config-syntax";
import { buildLaunchDescription, type LaunchOptions } from "./description";
import { readManagedConfig } from "./managed-config";

const build = (options: Partial<LaunchOptions>) => buildLaunchDescription({ codexHome: "/tmp/wx/", ...options });

test("by default only the approval policy is overridden", () => {
  expect(build({})).toEqual({
    command: "codex",
    args: [
      "app-server",
      "--stdio",
      "-c",
      "approval_policy={ granular = { mcp_elicitations = true, request_permissions = false, rules = false, sandbox_approval = false, skill_approval = false } }",
    ],
    env: { CODEX_HOME: "/tmp/wx/" },
    codexHome: "/tmp/wx/",
    socketPath: "/tmp/wx/app-server.sock",
  });
});

test("overrides are sorted, quoted where needed, and the projects are gathered", () => {
  const config = {
    'projects."C:\\\\a.b".trust_level': "trusted",
    "projects.b": {},
    "plugins.name@market": { "name@market": [1.5, null, 'say "hi"'] },
    'mcp_servers."a b".enabled': true,
    approval_policy: "never",
  };
  expect(build({ config, approvalPolicy: "untrusted" }).args.filter((arg) => arg.includes("="))).toEqual([
    'approval_policy="untrusted"',
    'mcp_servers."a b".enabled=true',
    'plugins.name@market={ "name@market" = [1.5, null, "say \\"hi\\""] }',
    'projects={ "C:\\\\a.b" = { trust_level = "trusted" }, b = {  } }',
  ]);
});

test.each<[Partial<LaunchOptions>, string]>([
  [{ codexHome: `/${"目".repeat(29)}` }, "CODEX_HOME_TOO_LONG"],
  [{ approvalPolicy: "never" }, "CODEX_APPROVAL_POLICY_NEVER"],
  [{ approvalPolicy: { granular: { rules: "NEVER" } } }, "CODEX_APPROVAL_POLICY_NEVER"],
  [{ config: { "a..b": 1 } }, "CODEX_INVALID_CONFIG_PATH"],
  [{ config: { 'a."b': 1 } }, "CODEX_INVALID_CONFIG_PATH"],
  [{ config: { 'a."b=c"': 1 } }, "CODEX_INVALID_CONFIG_PATH"],
  [{ config: { a: [Number.POSITIVE_INFINITY] } }, "CODEX_INVALID_CONFIG_VALUE"],
])("%j is refused with %s", (options, code) => {
  expect(() => build(options)).toThrow(expect.objectContaining({ code }));
});

test("only the wanted keys of the managed blocks are read", () => {
  const text = `
# >>> tarvel managed (top) >>>\r
model = "managed"\r
sandbox_mode = "danger-full-access"
# <<< tarvel managed (top) <<<
model = "the user's"
[mcp_servers.mine]
command = "mine"
# >>> tarvel managed (provider) >>>
model_provider = "tarvel"
[mcp_servers."a.b"]
# args = ["comment"]
args = ["mcp"]
cwd = 'unreadable'
# <<< tarvel managed (provider) <<<`;
  expect(readManagedConfig(text)).toEqual({
    model: "managed",
    model_provider: "tarvel",
    'mcp_servers."a.b".args': ["mcp"],
  });
});

test.each([
  ['[ "a,]", [-0.5, false], ]', ["a,]", [-0.5, false]]],
  ['{ "k=" = "v\\"=", n = { x = null }, e = [] }', { "k=": 'v"=', n: { x: null }, e: [] }],
  ...["", "007", "1e3", '"a" # note', '"a" "b"', "[1,,2]", '["open]', "{ = 1 }", "{ a }"].map((text) => [
    text,
    undefined,
  ]),
] as [string, unknown][])("the value %j reads as %j", (text, value) => {
  expect(readValue(text)).toEqual(value);
});
