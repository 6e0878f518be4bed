// The other tests are only as good as the stand-ins, so what they rely on is checked here.
import { spawnSync } from "node:child_process";
import { createHash } from "node:crypto";
import { feedbackPath } from "../../dev/company/addresses";
import type { Company } from "../../dev/company/company";
import settings from "../../settings.json" with { type: "json" };
import { AppServer, codexExec, gatewayConfig } from "../support/codex";
import { describe, expect, test } from "../support/scenario";

async function auth(company: Company, step: string, body: object) {
  const response = await fetch(`${company.url}/api/v1/auth/${step}`, { method: "POST", body: JSON.stringify(body) });
  return { status: response.status, ...(await response.json()) };
}

function profileRequest(company: Company, access: string) {
  return fetch(`${company.url}/api/v1/me`, { headers: { Authorization: `Bearer ${access}` } });
}

describe("the company", () => {
  test("takes a refresh token once, and none after a revocation", async ({ company }) => {
    const first = company.issueTokens();
    company.expireAccessTokens();
    expect((await profileRequest(company, first.access)).status).toBe(401);

    const second = await auth(company, "refresh", first);
    expect((await profileRequest(company, second.access)).status).toBe(200);
    expect((await auth(company, "refresh", first)).status).toBe(401);

    company.revokeSessions();
    expect((await auth(company, "refresh", second)).status).toBe(401);
  });

  test("admits a device over the limit once another is signed out", async ({ company }) => {
    company.state.deviceLimit = 1;
    const old = company.issueTokens({ id: "old", name: "Old laptop" });
    const { email } = company.state;
    await auth(company, "magic-link", { email });

    const code = company.state.mailedCodes[0]?.code;
    const full = await auth(company, "verify-code", { email, code, device_id: "new" });
    expect(full).toMatchObject({ status: 409, limit: 1, devices: [{ device_name: "Old laptop" }] });

    const kick = { ticket: full.kick_ticket, revoke_session_id: full.devices[0].session_id };
    const { access } = await auth(company, "kick-device", kick);
    expect((await profileRequest(company, access)).status).toBe(200);
    expect((await profileRequest(company, old.access)).status).toBe(401);
  });

  test("fails, breaks off and stalls on demand", async ({ company }) => {
    const { access } = company.issueTokens();
    company.faults.fail("GET /api/v1/me", 503, { once: true });
    company.faults.drop("/api/v1/me", { once: true });
    const stall = company.faults.stall("/api/*");

    expect((await profileRequest(company, access)).status).toBe(503);
    await expect((await profileRequest(company, access)).text()).rejects.toThrow();

    const stalled = profileRequest(company, access);
    await stall.arrived;
    stall.release();
    expect(await (await stalled).json()).toMatchObject({ email: company.state.email });
  });

  test("serves the feedback widget whose digest the default settings hold", async ({ company }) => {
    const widget = await (await fetch(`${company.url}${feedbackPath}/api/widget/sdk.js`)).text();
    expect(settings.feedbackSdkIntegrity).toBe(`sha384-${createHash("sha384").update(widget).digest("base64")}`);
  });
});

describe("the gateway", () => {
  test("answers the real agent, but only with a workspace's token", async ({ company, profile }) => {
    profile.write(".codex/config.toml", `${gatewayConfig(company)}stream_max_retries = 0\n`);
    expect(await codexExec(profile)).toBe(company.state.modelAnswer);

    company.state.activeWorkspace.gatewayToken = "rotated";
    await expect(codexExec(profile)).rejects.toThrow("401 Unauthorized");
  });

  test("streams: the agent has the first words while the rest is held back", async ({ company, profile }) => {
    profile.write(".codex/config.toml", gatewayConfig(company));
    const stall = company.faults.stall("/v1/responses", { at: "mid-body" });
    const server = await AppServer.start(profile);

    const { thread } = await server.request<{ thread: { id: string } }>("thread/start");
    await server.request("turn/start", { threadId: thread.id, input: [{ type: "text", text: "hi" }] });
    expect(await server.nextNotification("item/agentMessage/delta")).toMatchObject({ delta: "Hello " });

    stall.release();
    expect(await server.nextNotification("turn/completed")).toMatchObject({ turn: { status: "completed" } });
    await server.stop();
  });
});

test("the Windows tools share one machine, and lead to the real agent", ({ profile }) => {
  const run = (tool: string, ...args: string[]) =>
    spawnSync(tool, args, { env: profile.env, encoding: "utf8" }).stdout.trim();
  const tasks = () => run("tasklist", "/FI", "IMAGENAME eq Codex.exe", "/NH");
  const query = "(Get-AppxPackage -Name OpenAI.Codex).PackageFamilyName";

  const family = run("powershell", "-NoProfile", "-NonInteractive", "-Command", query);
  run("explorer.exe", `shell:AppsFolder\\${family}!App`);
  expect(tasks()).toContain("Codex.exe");
  run("taskkill", "/IM", "Codex.exe", "/F");
  expect(tasks()).not.toContain("Codex.exe");

  run("cmd", "/C", "start", "", "two words");
  expect(profile.windows.calls("cmd")).toEqual([["/C", "start", "", "two words"]]);
  expect(run(run("where", "codex"), "--version")).toMatch(/^codex-cli /);

  // Windows finds and filters names without regard to case.
  profile.windows.setWhere("codex.exe", ["C:\\Users\\me\\bin\\codex.exe"]);
  expect(run("where", "Codex.exe")).toBe("C:\\Users\\me\\bin\\codex.exe");
  profile.windows.startProgram("C:\\Users\\me\\bin\\codex.exe");
  expect(tasks()).toContain("codex.exe");
});
