import { existsSync, readdirSync, readFileSync, readlinkSync } from "node:fs";
import { request } from "node:http";
import { setTimeout as sleep } from "node:timers/promises";
import { offlineEnv } from "../../dev/agent";
import { gatewayPath } from "../../dev/company/addresses";
import type { Company } from "../../dev/company/company";
import { freePort } from "../support/free-port";
import type { Headless } from "../support/headless";
import { test as base, expect } from "../support/scenario";
import { applyConfig, authFile, configFile, switchWorkspace } from "../support/sync";

interface VoiceStatus {
  running: boolean;
  pid: number;
  base_url: string;
}

/** `synced` is signed in and has configured Codex. */
const test = base.extend<{ synced: Headless }>({
  synced: async ({ startApp, company }, use) => {
    const app = startApp({ env: { TARVEL_VOICE_PORT: String(await freePort()) } });
    await app.signIn(company);
    await applyConfig(app, company);
    await use(app);
  },
});

const startVoice = (app: Headless) => app.invokeWithResult<VoiceStatus>("voice_sidecar_start");
const isAlive = (pid: number) => existsSync(`/proc/${pid}`);
const call = (app: Headless, sdp: string) =>
  app.invokeWithResult<{ sdp: string; location: string }>("voice_sidecar_call", { sdp, session: { type: "realtime" } });
const offerRoute = `POST ${gatewayPath}/realtime/calls`;

/** The status of a request to the sidecar, with headers that a program, but not a web page, could choose. */
function statusOf(url: string, headers: Record<string, string>, body?: string): Promise<number> {
  return new Promise((resolve, reject) => {
    const sent = request(url, { method: body === undefined ? "GET" : "POST", headers }, (answer) => {
      answer.resume();
      resolve(answer.statusCode ?? 0);
    });
    sent.on("error", reject).end(body);
  });
}

/** The status of a POST that declares a body of 8 MB and never sends it: an answer to its head alone. */
function statusOfHead(url: string, headers: Record<string, string>): Promise<number> {
  return new Promise((resolve, reject) => {
    const length = String(8 << 20);
    const sent = request(url, { method: "POST", headers: { ...headers, "Content-Length": length } }, (answer) => {
      resolve(answer.statusCode ?? 0);
      sent.destroy();
    });
    sent.on("error", reject).flushHeaders();
  });
}

test("the sidecar starts once, survives a sync, and leaves the file as it was", async ({
  synced: app,
  company,
  profile,
}) => {
  const before = profile.read(configFile);
  const [status, again] = await Promise.all([startVoice(app), startVoice(app)]);
  expect(again).toEqual(status);
  expect(status).toMatchObject({ running: true, starting: false, backend_base_url: company.gatewayUrl });
  const withBlock = profile.read(configFile);
  expect(withBlock).toContain(`experimental_realtime_webrtc_call_base_url = "${status.base_url}"`);

  await applyConfig(app, company);
  expect([await app.invoke("voice_sidecar_status"), profile.read(configFile)]).toEqual([status, withBlock]);

  expect(await app.invokeWithResult("voice_sidecar_stop")).toMatchObject({ running: false, pid: null });
  expect([isAlive(status.pid), profile.read(configFile)]).toEqual([false, before]);
});

test("its token is on no command line, and its input pipe in no other child", async ({ synced: app, company }) => {
  const { pid } = await startVoice(app);
  const agent = {
    program: "binaries/codex",
    sidecar: true,
    args: ["app-server", "--stdio"],
    env: offlineEnv,
    channel: 1,
  };
  const other = await app.invoke<number>("plugin:shell|spawn", agent);

  for (const file of ["cmdline", "environ"]) {
    expect(readFileSync(`/proc/${pid}/${file}`, "utf8")).not.toContain(company.state.activeWorkspace.gatewayToken);
  }
  process.kill(other, "SIGSTOP");
  await expect.poll(() => readFileSync(`/proc/${other}/status`, "utf8")).toContain("stopped");
  const held = readdirSync(`/proc/${other}/fd`).map((fd) => readlinkSync(`/proc/${other}/fd/${fd}`));
  expect(held).not.toContain(readlinkSync(`/proc/${pid}/fd/0`));
  expect(readFileSync(`/proc/${other}/environ`, "utf8")).toContain(`CHATGPT_BASE_URL=${company.gatewayUrl}`);
});

test.for<[string, (app: Headless, company: Company, pid: number) => unknown]>([
  ["its own death", (_app, _company, pid) => process.kill(pid, "SIGKILL")],
  ["the program's exit", (app) => app.stop()],
  ["a sign-out", (app) => app.invoke("keychain_delete", { key: "access_token" })],
  ["a workspace switch", (app, company) => switchWorkspace(app, company, company.state.workspaces.pro)],
  ["the clean-up", (app) => app.invoke("cleanup_codex_managed")],
  [
    "a sync that brings another token",
    (app, company) => {
      company.state.activeWorkspace.gatewayToken = "rotated";
      return applyConfig(app, company);
    },
  ],
])("the sidecar and its block go with %s", async ([, end], { synced: app, company, profile }) => {
  const { pid } = await startVoice(app);
  await end(app, company, pid);
  await expect.poll(() => [isAlive(pid), profile.read(configFile).includes("realtime")]).toEqual([false, false]);
});

test("a call is set up and released with the gateway's token, for holders of the local one", async ({
  synced: app,
  company,
}) => {
  const release = (callId: string) => app.invokeWithResult("voice_sidecar_delete_call", { callId });
  await expect(call(app, "v=0")).rejects.toThrow("语音 sidecar 未运行");
  const { base_url } = await startVoice(app);

  await expect(call(app, " v=0")).rejects.toThrow("语音 SDP/session 无效");
  await expect(call(app, "v=0")).rejects.toThrow("语音 sidecar 拒绝会话（HTTP 503）");
  await expect(release("../models")).rejects.toThrow("语音 call id 无效");
  const stranger = await fetch(`${base_url}/live`, { method: "POST", headers: { Authorization: "Bearer guess" } });
  expect([stranger.status, company.requestsTo("/v1/realtime/*").length]).toEqual([401, 1]);

  company.state.answerOffer = (offer) => `${offer} answered`;
  const answer = await call(app, "v=0 offer");
  const [id = ""] = company.state.openCalls;
  expect(answer).toEqual({ sdp: "v=0 offer answered", location: `/v1/realtime/calls/${id}` });
  expect([await release(id), await release(id), company.state.openCalls.size]).toEqual([true, true, 0]);
});

test("the sidecar serves requests to its own names only, and of web pages only the program's", async ({
  synced: app,
  company,
}) => {
  const { base_url } = await startVoice(app);
  const { port } = new URL(base_url);
  const token = await app.invoke<string>("voice_sidecar_local_token");
  const offer = (headers: Record<string, string>) =>
    statusOf(
      `${base_url}/live`,
      { Authorization: `Bearer ${token}`, "Content-Type": "application/json", ...headers },
      JSON.stringify({ sdp: "v=0", session: {} }),
    );
  const refused: [Record<string, string>, number][] = [
    // A page whose name was rebound to this machine.
    [{ Host: `rebound.example:${port}` }, 421],
    [{ Host: "127.0.0.1" }, 421],
    [{ Host: `localhost:${Number(port) + 1}` }, 421],
    [{ Origin: "https://rebound.example" }, 403],
    [{ Origin: "null" }, 403],
    // The page of the other web view, which this program does not show.
    [{ Origin: "tarvel-app://localhost" }, 403],
  ];
  for (const [headers, status] of refused) expect([headers, await offer(headers)]).toEqual([headers, status]);
  expect(await statusOf(`${base_url}/healthz`, { Host: `rebound.example:${port}` })).toBe(421);
  // Refused before the body is read, which would otherwise cost the sidecar its size in memory.
  expect(await statusOfHead(`${base_url}/live`, { Host: `rebound.example:${port}` })).toBe(421);
  expect(await statusOfHead(`${base_url}/live`, { Origin: "https://rebound.example" })).toBe(403);
  expect(await statusOfHead(`${base_url}/live`, { Authorization: "Bearer guess" })).toBe(401);
  expect(company.requestsTo("/v1/realtime/*")).toEqual([]);

  expect(await offer({ Host: `LocalHost:${port}`, Origin: "http://tarvel.localhost" })).toBe(503);
  expect(company.requestsTo(offerRoute)).toHaveLength(1);
});

test("the health check and a hang-up are answered while eight calls wait for the gateway", async ({
  synced: app,
  company,
}) => {
  company.state.answerOffer = (offer) => `${offer} answered`;
  const status = await startVoice(app);
  await call(app, "v=0");
  const [open = ""] = company.state.openCalls;
  const slow = company.faults.stall(offerRoute);
  const waiting = [];
  // One after another: calls that ask for the sidecar's address at the same moment would find it busy.
  for (let count = 1; count <= 8; count++) {
    waiting.push(call(app, "v=0"));
    await expect.poll(() => company.requestsTo(offerRoute).length).toBe(1 + count);
  }

  expect(await startVoice(app)).toEqual(status);
  expect(await app.invokeWithResult("voice_sidecar_delete_call", { callId: open })).toBe(true);
  expect(company.state.openCalls).not.toContain(open);
  slow.release();
  const answers = await Promise.all(waiting);
  expect(answers.map((answer) => answer.sdp)).toEqual(Array(8).fill("v=0 answered"));
});

test.for<[string, string, string]>([
  ["is not SDP", "o=- 1 1 IN IP4 127.0.0.1", "语音 sidecar 返回了无效 SDP"],
  ["is larger than any answer", `v=0\r\n${"a=x\r\n".repeat(2 << 20)}`, "语音 sidecar 拒绝会话（HTTP 502）"],
])("a call whose answer %s is released at the gateway", async ([, answer, error], { synced: app, company }) => {
  await startVoice(app);
  company.state.answerOffer = () => answer;
  await expect(call(app, "v=0")).rejects.toThrow(error);
  expect([company.requestsTo(offerRoute).length, company.state.openCalls.size]).toEqual([1, 0]);
});

test("calls that outlast the program's wait are released, and those still queued never reach the gateway", {
  timeout: 60_000,
}, async ({ synced: app, company }) => {
  company.state.answerOffer = (offer) => `${offer} answered`;
  await startVoice(app);
  const slow = company.faults.stall(offerRoute);
  const waiting = [];
  for (let count = 1; count <= 8; count++) {
    waiting.push(call(app, "v=0"));
    await expect.poll(() => company.requestsTo(offerRoute).length).toBe(count);
  }
  for (const _ of [9, 10]) {
    waiting.push(call(app, "v=0"));
    // Calls that ask for the sidecar's address at the same moment would find it busy.
    await sleep(200);
  }

  const outcomes = await Promise.allSettled(waiting);
  expect(outcomes.map((outcome) => outcome.status)).toEqual(Array(10).fill("rejected"));
  slow.release();
  await expect.poll(() => company.state.openCalls.size).toBe(0);
  expect(company.requestsTo(offerRoute)).toHaveLength(8);
});

test("a call that the gateway sets up during a sign-out is released", async ({ synced: app, company }) => {
  company.state.answerOffer = (offer) => `${offer} answered`;
  const { base_url } = await startVoice(app);
  const slow = company.faults.stall(offerRoute);
  // It may fail as soon as the sidecar is told to end.
  const failed = expect(call(app, "v=0")).rejects.toThrow("语音 sidecar 连接失败");
  await slow.arrived;

  const signedOut = app.invoke("keychain_delete", { key: "access_token" });
  // Told to end, the sidecar serves no more.
  await expect.poll(() => fetch(`${base_url}/healthz`).catch((error) => error)).toBeInstanceOf(Error);
  slow.release();
  await failed;
  await signedOut;
  await expect.poll(() => company.state.openCalls.size).toBe(0);
});

test.for<[string, string]>([
  ["an address of another form", "https://gateway.example/calls/rtc_1"],
  ["an empty one", ""],
])(
  "a set-up whose gateway names the call by %s is refused, since the page could never release it",
  async ([, location], { synced: app, company }) => {
    await startVoice(app);
    company.faults.answer(offerRoute, "v=0 answered", { status: 201, headers: { Location: location } });
    await expect(call(app, "v=0")).rejects.toThrow("语音 sidecar 没有返回 call 地址");
  },
);

test("a start is refused unless Codex's files are the workspace's, and gives way to a stop", async ({
  synced: app,
  company,
  profile,
}) => {
  const config = profile.read(configFile);
  const refusals = [
    [configFile, config.replace(company.state.activeWorkspace.gatewayToken, "stale"), "请先同步配置"],
    [configFile, `chatgpt_base_url = "mine"\n${config}`, "Codex 已有自定义 realtime/backend 配置"],
    [authFile, '{"OPENAI_API_KEY":"sk-mine","tokens":null}', "语音需要 tarvel 托管认证"],
  ] as const;
  for (const [file, content, error] of refusals) {
    const good = profile.read(file);
    profile.write(file, content);
    await expect(startVoice(app)).rejects.toThrow(error);
    expect(profile.read(file)).toBe(content);
    profile.write(file, good);
  }

  const stall = company.faults.stall("GET /api/v1/me/config");
  const overtaken = expect(startVoice(app)).rejects.toThrow("voice 启动已被取消");
  await stall.arrived;
  await app.invokeWithResult("voice_sidecar_stop");
  stall.release();
  await overtaken;
  expect(await app.invoke("voice_sidecar_status")).toMatchObject({ running: false });
});

test("a port that another program holds fails the start", async ({ startApp, company, profile }) => {
  const app = startApp({ env: { TARVEL_VOICE_PORT: new URL(company.url).port } });
  await app.signIn(company);
  await applyConfig(app, company);
  await expect(startVoice(app)).rejects.toThrow("voice sidecar 未就绪");
  expect(profile.read(configFile)).not.toContain("realtime");
});
