import { once } from "node:events";
import { createServer } from "node:https";
import { type AddressInfo, connect, createServer as createTcpServer } from "node:net";
import { devices, type Page } from "@playwright/test";
import { relayPath } from "../../dev/company/addresses";
import { Relay, type RelayDevice } from "../../dev/company/relay";
import { codexPrograms } from "../../packaging/codex";
import { expectAccessible } from "../support/accessibility";
import { test as base, expect } from "../support/browser";
import { openChatWindow, openScriptedWindow, type ScriptedWindow } from "../support/codex-window";
import { Headless } from "../support/headless";
import { programPath } from "../support/programs";
import { loopbackCertificate } from "../support/tls";

const BRIDGE_PORT = 8777;
const bridgeUrl = `http://127.0.0.1:${BRIDGE_PORT}`;
const UNREACHABLE = "Codex CDP 不可达（需以 --remote-debugging-port 启动）";

const test = base.extend<{ chat: Page; scripted: ScriptedWindow; phone: Page }>({
  // biome-ignore lint/correctness/noEmptyPattern: the runner reads a fixture's needs from this pattern
  chat: async ({}, use) => {
    const chat = await openChatWindow();
    await use(chat);
    await chat.context().browser()?.close();
  },
  // biome-ignore lint/correctness/noEmptyPattern: as above
  scripted: async ({}, use) => {
    const window = await openScriptedWindow();
    await use(window);
    await window.close();
  },
  phone: async ({ browser }, use) => {
    const context = await browser.newContext({ viewport: devices["Pixel 7"].viewport });
    await context.clock.install();
    await use(await context.newPage());
    await context.close();
  },
});

// The debugging port and the pairing server's port are fixed, so every test that opens one is here, and they take turns.
test.describe.configure({ mode: "default", timeout: 60_000 });

async function startBridge(app: Headless): Promise<string> {
  return (await app.invoke<{ pair_code: string }>("bridge_start")).pair_code;
}

/** "STATUS BODY" of a GET, or of a POST when there is a body. */
async function api(path: string, code?: string, body?: string): Promise<string> {
  const headers: HeadersInit = code === undefined ? {} : { "X-Pair": code };
  const response = await fetch(bridgeUrl + path, { method: body === undefined ? "GET" : "POST", headers, body });
  return `${response.status} ${await response.text()}`;
}

function rawRequest(text: string) {
  const socket = connect(BRIDGE_PORT, "127.0.0.1").on("error", () => {});
  socket.write(text);
  return socket;
}

async function rawStatus(text: string): Promise<string | undefined> {
  const [answer] = await once(rawRequest(text), "data");
  return String(answer).split(" ")[1];
}

async function connectRelay(app: Headless, relay: Relay): Promise<RelayDevice> {
  const known = relay.devices.length;
  expect(await app.invoke("relay_start")).toBe(true);
  await expect.poll(() => relay.devices.length).toBe(known + 1);
  return relay.devices[known] as RelayDevice;
}

const prompts = (chat: Page) => chat.locator('[data-message-author-role="user"]');

test.describe("the phone", () => {
  test("pairs by its link, sends a prompt and reads the thread", async ({ app, chat, phone, profile }) => {
    const code = await startBridge(app);
    await phone.goto(`${bridgeUrl}/?code=${code}`);
    const log = phone.getByRole("log").locator("div");
    await expect(log).toHaveText(["Hello <b>"]);

    await phone.getByRole("textbox").fill(' 修复 "it" \\ 🙂 ');
    await phone.getByRole("button", { name: "发送" }).click();
    await expect(prompts(chat)).toHaveText(['修复 "it" \\ 🙂']);
    await expect(log).toHaveText(["Hello <b>", '修复 "it" \\ 🙂']);
    await expectAccessible(phone);
    expect(profile.windows.calls("taskkill")).toEqual([]);
    expect(app.stderr).not.toContain(code);

    await chat.context().browser()?.close();
    await phone.getByRole("textbox").fill("do not lose me");
    await phone.getByRole("button", { name: "发送" }).click();
    await expect(phone.getByRole("alert")).toContainText(UNREACHABLE);
    await expect(phone.getByRole("textbox")).toHaveValue("do not lose me");
    await expect(phone.getByRole("log")).not.toContainText("do not lose me");
  });

  test("never polls with a code that was refused", async ({ app, phone, scripted: _ }) => {
    const statuses: number[] = [];
    phone.on("response", (response) => response.url().includes("/api/") && statuses.push(response.status()));
    const refusal = phone.getByText("配对码错误");
    const code = await startBridge(app);

    await phone.goto(`${bridgeUrl}/?code=1234`);
    await expect(refusal).toBeVisible();
    await expectAccessible(phone);
    await phone.clock.runFor(60_000);
    await phone.getByLabel("输入配对码").fill(code);
    await phone.getByRole("button", { name: "进入" }).click();
    await expect.poll(() => statuses.slice(0, 3)).toEqual([401, 200, 200]);

    await app.invoke("bridge_stop");
    const newCode = await startBridge(app);
    await phone.clock.fastForward(4000);
    await expect(refusal).toBeVisible();
    await phone.clock.runFor(60_000);
    expect(await api("/api/status", newCode)).toBe('200 {"ok":true}');
  });

  test("is shown the last twelve messages, of a page with or without roles", async ({ app, chat }) => {
    const code = await startBridge(app);
    const thread = async (html: string) => {
      await chat.setContent(html);
      return JSON.parse((await api("/api/thread", code)).slice(4)).messages;
    };
    const marked = (texts: string[]) => texts.map((text) => `<p data-message-author-role>${text}</p>`).join("");

    expect(await thread(marked(["a", " ", " a", "b", "a"]))).toEqual(["a", "b", "a"]);
    expect(await thread(marked([..."abcdefghijklmn"]))).toEqual([..."cdefghijklmn"]);
    // A window whose own scripts changed what the collecting script runs on.
    const unsliced = "<script>Array.prototype.slice = function () { return this; };</script>";
    expect(await thread(unsliced + marked([..."abcdefghijklmn"]))).toEqual([..."cdefghijklmn"]);
    expect(await thread('<p class="a-message">x <i class="markdown">y</i></p>')).toEqual(["x y"]);
  });
});

test.describe("the pairing server", () => {
  test("answers by route, and eight wrong codes lock it until the next start", async ({ app, scripted: _ }) => {
    const code = await startBridge(app);
    expect(await startBridge(app)).toBe(code);
    expect(await api("/index.html")).toContain("<title>tarvel 手机遥控</title>");
    expect(await api("/api/thread")).toBe('401 {"error":"unpaired"}');
    expect(await api("/api/send", code)).toBe('404 {"error":"not_found"}');
    for (const body of ["", "text", '{"text":""}', '{"text":7}']) {
      expect(await api("/api/send", code, body)).toBe('400 {"error":"empty"}');
    }

    // A page that rebinds its name to this machine, or calls from another origin, is refused before its code counts.
    const ownHost = `Host: 127.0.0.1:${BRIDGE_PORT}`;
    const statusWith = (headers: string) => rawStatus(`GET /api/status HTTP/1.1\r\n${headers}\r\n\r\n`);
    const foreign = [
      [`Host: rebound.example:${BRIDGE_PORT}`, "421"],
      [`${ownHost}\r\nOrigin: http://rebound.example`, "403"],
    ];
    for (let guess = 0; guess < 8; guess++) {
      for (const [headers, refusal] of foreign) expect(await statusWith(`${headers}\r\nx-pair: 000000`)).toBe(refusal);
    }
    expect(await api("/api/status", code)).toBe('200 {"ok":true}');

    expect(await statusWith(`${ownHost}\r\nx-pair: ${code}\r\nx-pair: ${code}`)).toBe("401");
    for (let wrong = 2; wrong <= 8; wrong++) expect(await api("/api/status", `${code}0`)).toContain("401");
    expect(await api("/api/status", code)).toBe('429 {"error":"locked"}');

    await app.invoke("bridge_stop");
    expect(await api("/api/status?x", await startBridge(app))).toBe('200 {"ok":true}');
  });

  test("outlasts hostile clients, and frees its port at the stop", async ({ app, scripted: _ }) => {
    const code = await startBridge(app);
    const post = `POST /api/send HTTP/1.1\r\nx-pair: ${code}\r\nContent-Length:`;
    const idle = Array.from({ length: 200 }, () => rawRequest(""));
    await Promise.all(idle.map((socket) => once(socket, "connect")));
    const slow = [rawRequest("GET /api/sta"), rawRequest(`${post} 100\r\n\r\n{`)];

    expect(await rawStatus(`${post} 99999999999\r\n\r\n`)).toBe("413");
    expect(await rawStatus(`GET / HTTP/1.1\r\n${"x-pair: 000000\r\n".repeat(5000)}\r\n`)).toBe("431");
    expect(await rawStatus("\x00\xff rubbish\r\n\r\n")).toBe("400");
    expect(await api("/api/send", code, "[".repeat(500_000))).toContain("400");
    expect(await api("/api/status", code)).toBe('200 {"ok":true}');
    expect(slow.map((socket) => socket.destroyed)).toEqual([false, false]);

    expect(await app.invoke("bridge_stop")).toEqual({ running: false, url: null, pair_code: code, codex_cdp: true });
    const successor = createTcpServer().listen(BRIDGE_PORT, "127.0.0.1");
    await once(successor, "listening");
    await expect(app.invoke("bridge_start")).rejects.toThrow("LAN server 起不来: ");
    await once(successor.close(), "close");
  });

  test("reports a send that Codex refused, and presses no key after it", async ({ app, scripted }) => {
    const code = await startBridge(app);
    const steps = ["Runtime.evaluate", "Input.insertText", "keyDown", "keyUp"];
    for (const [faults, answer, stepsTaken] of [
      [{ "Input.insertText": "error" }, '502 {"error":"insertText 失败"}', 2],
      [{ keyDown: "error" }, '502 {"error":"dispatchKeyEvent 失败"}', 3],
      [{ "Runtime.evaluate": "silence", keyUp: "error" }, '200 {"ok":true}', 4],
    ] as const) {
      Object.assign(scripted, { faults, calls: [] });
      expect(await api("/api/send", code, '{"text":"hi"}')).toBe(answer);
      expect(scripted.calls).toEqual(steps.slice(0, stepsTaken));
    }
  });
});

test("Codex is ended only when it can be started again, and the user's own agent never", async ({
  app,
  profile: { windows },
}) => {
  const agent = windows.installCommandLineAgent(codexPrograms()[0] as string);
  const session = windows.startProgram(agent);
  windows.setWhere("Codex.exe", ["C:\\Program Files\\WindowsApps\\Codex.exe", agent, programPath("codex")]);
  const unreachable = (kind: string) => ({ value: { kind, message: expect.stringMatching(`^${kind}: `) } });
  await expect(app.invoke("bridge_start")).rejects.toMatchObject(unreachable("msix"));
  windows.removeStoreApp();
  await expect(app.invoke("bridge_start")).rejects.toMatchObject(unreachable("no_codex"));
  expect(windows.calls("taskkill")).toEqual([]);

  windows.installStandaloneApp("ChatGPT.exe");
  const started = app.invoke("bridge_start");
  await expect.poll(() => windows.calls("ChatGPT.exe")).toEqual([["--remote-debugging-port=9223"]]);
  const window = await openScriptedWindow();
  expect(await started.finally(window.close)).toMatchObject({ running: true, codex_cdp: true });
  expect(windows.calls("taskkill")).toEqual([["/IM", "ChatGPT.exe", "/F"]]);
  expect(windows.processes()).toContainEqual({ pid: session, path: agent });
});

test.describe("the relay", () => {
  test("has its commands typed, and its other messages ignored", async ({ app, chat, company }) => {
    await expect(app.invoke("relay_start")).rejects.toThrow("未登录");
    await app.signIn(company);
    const device = await connectRelay(app, company.relay);
    expect(device.identity).toMatchObject({ ...(await app.invoke<object>("device_identity")), platform: "windows" });

    device.socket.ping("alive?");
    expect(String(await once(device.socket, "pong"))).toBe("alive?");
    device.socket.send("not JSON");
    device.socket.send(Buffer.from('{"type":"cmd","text":"binary"}'));
    expect(await device.command("over ws", "a1")).toEqual({ error: "", id: "a1", ok: true, type: "result" });
    await expect(prompts(chat)).toHaveText(["over ws"]);

    await chat.context().browser()?.close();
    expect(await device.command("too late")).toMatchObject({ ok: false, error: UNREACHABLE });
  });

  test("works over wss, with a server that is trusted and has the right name", async ({ chat, company, profile }) => {
    const server = createServer(loopbackCertificate(profile.path("relay.pem"))).listen(0, "127.0.0.1");
    await once(server, "listening");
    const relay = new Relay(server, company.state);
    loopbackCertificate(profile.path("other.pem"));

    async function withApp(host: string, roots: string, check: (app: Headless) => Promise<void>) {
      const TARVEL_RELAY_BASE = `wss://${host}:${(server.address() as AddressInfo).port}${relayPath}`;
      const app = new Headless(profile, { env: { TARVEL_RELAY_BASE, SSL_CERT_FILE: profile.path(roots) } });
      await app.signIn(company);
      await check(app).finally(() => app.stop());
    }
    async function isRefused(app: Headless) {
      await app.invoke("relay_start");
      await expect.poll(() => app.stderr).toContain("relay connect failed: certificate verify failed");
    }

    await withApp("127.0.0.1", "other.pem", isRefused);
    await withApp("localhost", "relay.pem", isRefused);
    await withApp("127.0.0.1", "relay.pem", async (app) => {
      expect(await (await connectRelay(app, relay)).command("over wss")).toMatchObject({ ok: true });
    });
    await expect(prompts(chat)).toHaveText(["over wss"]);
    server.close();
  });

  test("carries out nothing after a stop, even when it is started again", async ({ signedIn, company, scripted }) => {
    const old = await connectRelay(signedIn, company.relay);
    const closed = once(old.socket, "close");
    scripted.faults = { "Runtime.evaluate": "silence" };
    for (const text of ["under way", "waiting"]) old.socket.send(JSON.stringify({ type: "cmd", text }));
    await expect.poll(() => scripted.calls).toEqual(["Runtime.evaluate"]);

    expect(await signedIn.invoke("relay_stop")).toBe(false);
    expect(await signedIn.invoke("relay_status")).toBe(false);
    const fresh = await connectRelay(signedIn, company.relay);
    await closed;
    expect(scripted.calls).toEqual(["Runtime.evaluate"]);

    scripted.faults = {};
    expect(await fresh.command("new")).toMatchObject({ ok: true });
  });
});

test("under Windows the page is not offered", async ({ page, signedIn: _ }) => {
  await page.goto("/");
  await expect(page.getByTestId("nav-overview")).toBeVisible();
  await expect(page.getByTestId("nav-remote")).toHaveCount(0);
});

test.describe("the page, under macOS", () => {
  test.use({ userAgent: devices["Desktop Safari"].userAgent });

  test("starts the remote, still shows it after a visit elsewhere, and stops it", async ({
    page,
    signedIn,
    scripted: _,
  }) => {
    await page.goto("/");
    await page.getByTestId("nav-remote").click();
    await page.getByRole("button", { name: "Start the remote" }).click();
    await expect(page.getByRole("img", { name: "QR code for pairing" })).toBeVisible();

    await page.getByTestId("nav-overview").click();
    await page.getByTestId("nav-remote").click();
    await expect(page.getByText(await startBridge(signedIn))).toBeVisible();
    await expectAccessible(page);

    await page.getByRole("button", { name: "Stop" }).click();
    await expect(page.getByText("Not started")).toBeVisible();
    await expect(api("/")).rejects.toThrow();
  });

  test("offers the standalone Codex to whoever has the Store's", async ({ page, signedIn: _ }) => {
    await page.goto("/");
    await page.getByTestId("nav-remote").click();
    await page.getByRole("button", { name: "Start the remote" }).click();
    await expect(page.getByRole("alert")).toHaveText(/^手机遥控需要独立版 Codex/);
    await expectAccessible(page);
    await expect(page.getByRole("alert").getByRole("button")).toHaveText("Download standalone Codex");
  });

  test("signing out ends the remote and the relay", async ({ page, signedIn, company, scripted: _ }) => {
    await startBridge(signedIn);
    const closed = once((await connectRelay(signedIn, company.relay)).socket, "close");
    await page.goto("/");
    await page.getByTestId("account-footer").click();
    await page.getByTestId("logout").click();
    await closed;
    await expect.poll(() => signedIn.invoke("bridge_status")).toMatchObject({ running: false });
  });
});
