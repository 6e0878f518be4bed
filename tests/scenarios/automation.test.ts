import { spawn, spawnSync } from "node:child_process";
import { once } from "node:events";
import { closeSync, openSync, readFileSync, writeSync } from "node:fs";
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StdioClientTransport } from "@modelcontextprotocol/sdk/client/stdio.js";
import { parse } from "smol-toml";
import { onTestFinished } from "vitest";
import { AppServer } from "../support/codex";
import { JsonLinesProcess } from "../support/json-lines";
import type { TestProfile } from "../support/profile";
import { programPath } from "../support/programs";
import { expect, test } from "../support/scenario";

const sidecar = programPath("tarvel-automation");

type CallTool = (name: string, args: Record<string, unknown>) => Promise<unknown>;

/** Takes one automation through its life, and looks at its row and its file in `codexHome` at every step. */
async function manageAnAutomation(callTool: CallTool, profile: TestProfile, codexHome: string) {
  const call = async (name: string, args = {}) =>
    ((await callTool(name, args)) as { content: [{ text: string }] }).content[0].text;
  const rows = () => {
    const query = "SELECT id, name, project_id, next_run_at % 60000 FROM automations";
    return spawnSync("sqlite3", [`${codexHome}/sqlite/codex-dev.db`, query], { encoding: "utf8" }).stdout.trim();
  };

  const task = { name: "晨报", prompt: "one\ntwo", rrule: "FREQ=DAILY;BYHOUR=9", project_id: "C:\\项目" };
  const created = await call("create_automation", task);
  expect(created).toMatch(
    /^已创建定时任务「晨报」\(id=tarvel-[0-9a-f]{16}\)，首次触发 [\d-]{10} 09:00（本地时间）。\n注意/,
  );
  const id = created.match(/tarvel-\w+/)?.[0];
  const file = `${codexHome}/automations/${id}/automation.toml`;
  expect(parse(profile.read(file))).toMatchObject({ id, prompt: task.prompt, cwds: [task.project_id] });

  expect(await call("update_automation", { id, name: "晚报" })).toContain(`已更新定时任务「晚报」(id=${id})。`);
  expect(parse(profile.read(file))).toMatchObject({ name: "晚报", prompt: task.prompt });
  expect(rows()).toBe(`${id}|晚报|C:\\项目|0`);
  expect(await call("list_automations")).toContain(
    `共 1 个定时任务：\n- [ACTIVE] 晚报 (id=${id}) rrule=${task.rrule} 下次=`,
  );

  expect(await call("delete_automation", { id })).toContain(`已删除定时任务 id=${id}。`);
  expect([rows(), profile.exists(file)]).toEqual(["", false]);
  expect(await call("list_automations")).toBe("当前没有定时任务。");
}

test("the official MCP client manages an automation, in the machine's time zone", async ({ profile }) => {
  const client = new Client({ name: "test", version: "0" });
  const env = { USERPROFILE: profile.home, HOME: "/not/consulted", TZ: "XXX-5:45" };
  await client.connect(new StdioClientTransport({ command: sidecar, args: ["mcp"], env }));
  onTestFinished(() => client.close());

  expect(client.getServerVersion()).toEqual({ name: "tarvel-automation", version: "0.2.0" });
  expect((await client.listTools()).tools.map(({ name, inputSchema }) => [name, inputSchema.required])).toEqual([
    ["create_automation", ["name", "prompt", "rrule", "project_id"]],
    ["delete_automation", ["id"]],
    ["list_automations", []],
    ["update_automation", ["id"]],
  ]);
  await manageAnAutomation((name, args) => client.callTool({ name, arguments: args }), profile, profile.codexHome);
});

test("the real agent reaches it through the configuration that a sync wrote", async ({
  startApp,
  company,
  profile,
}) => {
  const codexHome = profile.path("elsewhere");
  profile.env.CODEX_HOME = codexHome;
  const app = startApp();
  await app.signIn(company);
  await app.invokeForEvent("apply_codex_config", { adminUrl: company.url }, "config-applied");

  const agent = await AppServer.start(profile);
  onTestFinished(() => agent.stop());
  const { thread } = await agent.request<{ thread: { id: string } }>("thread/start");
  const callTool: CallTool = (tool, args) =>
    agent.request("mcpServer/tool/call", { threadId: thread.id, server: "tarvel-automation", tool, arguments: args });
  await manageAnAutomation(callTool, profile, codexHome);
});

test("bad messages get their errors, calls run in order, and the server goes on", async ({ profile }) => {
  const server = new JsonLinesProcess<{ id: number | null; result?: object; error?: { code: number } }>(
    [sidecar, "mcp"],
    { env: profile.env, cwd: profile.home },
  );
  const call = (name: string, args: unknown) => ({ method: "tools/call", params: { name, arguments: args } });
  const failure = (text: string) => ({ result: { isError: true, content: [{ text: expect.stringContaining(text) }] } });
  const exchanges: [object, object][] = [
    [{ method: "server/discover" }, { error: { code: -32601 } }],
    [call("no_such_tool", {}), { error: { code: -32602 } }],
    [call("create_automation", { name: 1, prompt: "p", rrule: "r" }), failure("name, prompt and rrule are required")],
    [call("delete_automation", ["id"]), failure("id is required")],
    [call("delete_automation", { id: "..\0" }), failure('delete failed: invalid automation id "..\\x00"')],
    [call("create_automation", { id: "a", name: "n", prompt: "p", rrule: "FREQ=DAILY", cwds: [1, "", "P"] }), {}],
    ...["name", "prompt", "model"].map((key): [object, object] => [
      call("update_automation", { id: "a", [key]: key }),
      {},
    ]),
  ];

  server.send("{ torn");
  server.send("[".repeat(100_000));
  server.send({ jsonrpc: "2.0", method: "notifications/initialized" });
  for (const [id, [request]] of exchanges.entries()) server.send({ jsonrpc: "2.0", id, ...request });
  await server.stop();

  const unreadable = { id: null, error: { code: -32700 } };
  expect(server.lines).toMatchObject([
    unreadable,
    unreadable,
    ...exchanges.map(([, answer], id) => ({ id, ...answer })),
  ]);
  expect(parse(profile.read(".codex/automations/a/automation.toml"))).toMatchObject({
    name: "name",
    prompt: "prompt",
    model: "model",
    target: { project_id: "P" },
  });
});

test("a locked or corrupt database is an error that loses nothing, and the server goes on", async ({ profile }) => {
  type Answer = { id: number; result: { isError?: boolean; content: [{ text: string }] } };
  const server = new JsonLinesProcess<Answer>([sidecar, "mcp"], { env: profile.env, cwd: profile.home });
  let lastId = 0;
  const call = async (name: string, args = {}) => {
    const id = ++lastId;
    server.send({ jsonrpc: "2.0", id, method: "tools/call", params: { name, arguments: args } });
    const { result } = await server.nextLine((line) => line.id === id);
    return { isError: result.isError ?? false, text: result.content[0].text };
  };
  const failures = async (calls: [string, object, string][]) => {
    for (const [name, args, text] of calls) expect(await call(name, args), name).toEqual({ isError: true, text });
  };
  const database = profile.path(".codex/sqlite/codex-dev.db");
  const stored = (): [Buffer, string] => [readFileSync(database), profile.read(".codex/automations/a/automation.toml")];
  const listed = expect.stringContaining("- [ACTIVE] n (id=a)");

  const task = { id: "a", name: "n", prompt: "p", rrule: "FREQ=DAILY", project_id: "P" };
  expect(await call("create_automation", task)).toMatchObject({ isError: false });
  const [bytes, toml] = stored();

  // The Codex desktop app in the middle of a write.
  const codexApp = spawn("sqlite3", [database]);
  onTestFinished(() => {
    codexApp.kill();
  });
  codexApp.stdin.write("BEGIN IMMEDIATE;\nSELECT 'held';\n");
  await once(codexApp.stdout, "data");
  await failures([
    ["update_automation", { id: "a", name: "x" }, "update failed: upsert automation: database is locked"],
    ["delete_automation", { id: "a" }, "delete failed: delete row: database is locked"],
  ]);
  expect(await call("list_automations")).toEqual({ isError: false, text: listed });
  codexApp.stdin.end();
  await once(codexApp, "exit");
  expect(stored()).toEqual([bytes, toml]);

  // Every page but the first, which keeps the file recognisable as a database.
  const handle = openSync(database, "r+");
  writeSync(handle, Buffer.alloc(bytes.length - 4096, 0xff), 0, undefined, 4096);
  closeSync(handle);
  const corrupt = stored();
  const malformed = "database disk image is malformed";
  await failures([
    ["update_automation", { id: "a", name: "x" }, `update failed: scan: ${malformed}`],
    ["delete_automation", { id: "a" }, `delete failed: delete row: ${malformed}`],
    ["create_automation", { ...task, id: "b" }, `create failed: upsert automation: ${malformed}`],
    ["list_automations", {}, `list failed: query automations: ${malformed}`],
  ]);
  expect([...stored(), profile.exists(".codex/automations/b")]).toEqual([...corrupt, false]);

  profile.write(database, bytes);
  expect(await call("list_automations")).toEqual({ isError: false, text: listed });
  await server.stop();
});

test("an interrupt ends the server with status 1", async ({ profile }) => {
  const server = new JsonLinesProcess([sidecar, "mcp"], { env: profile.env, cwd: profile.home });
  server.send({ jsonrpc: "2.0", id: 1, method: "ping" });
  await server.nextLine(() => true);
  process.kill(server.pid as number, "SIGTERM");
  expect([(await server.exited).code, server.stderr]).toEqual([1, "tarvel-automation mcp: context canceled\n"]);
});

test("the command line's texts and exit statuses", ({ profile }) => {
  const deleteUsage = "Usage of delete:\n  -id string\n    \tautomation id\n";
  const runs: [string, number, "stdout" | "stderr", string | RegExp][] = [
    ["", 1, "stderr", "usage: tarvel-automation <create|update|delete|list> [flags]\n"],
    ["help me", 0, "stdout", /^tarvel-automation <create\|update\|delete\|list\|mcp> \[flags] {2}—— .*模式\n$/],
    ["-help", 1, "stderr", 'unknown subcommand "-help" (want create|update|delete|list|mcp)\n'],
    ["delete --help", 0, "stderr", deleteUsage],
    ["delete -x", 2, "stderr", `flag provided but not defined: -x\n${deleteUsage}`],
    ["delete --id", 2, "stderr", `flag needs an argument: -id\n${deleteUsage}`],
    ["list ---x", 2, "stderr", "bad flag syntax: ---x\nUsage of list:\n"],
    ["create -name a", 1, "stderr", "create: --name, --prompt and --rrule are required\n"],
    ["update -id=a", 1, "stderr", 'update failed: automation "a" not found\n'],
    [
      "create -id a -name b --name -x -prompt=p -rrule FREQ=DAILY -cwd P stray -name c",
      0,
      "stdout",
      /^已创建定时任务「-x」.*\n注意.*\n$/,
    ],
    ["list", 0, "stdout", /^共 1 个定时任务：\n- \[ACTIVE] -x \(id=a\) rrule=FREQ=DAILY 下次=[\d-]{10} 00:00\n$/],
    ["delete -id b", 0, "stdout", "未找到 id=b 的定时任务（可能已删除）。\n"],
  ];
  for (const [line, status, stream, text] of runs) {
    const run = spawnSync(sidecar, line.split(" ").filter(Boolean), { env: profile.env, encoding: "utf8" });
    const expected = typeof text === "string" ? text : expect.stringMatching(text);
    expect(run, line).toMatchObject({ status, stdout: "", stderr: "", [stream]: expected });
  }
});
