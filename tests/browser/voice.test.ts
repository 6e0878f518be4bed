import type { Page } from "@playwright/test";
import { gatewayPath } from "../../dev/company/addresses";
import { test as base, expect } from "../support/browser";
import { chromiumPath } from "../support/chromium";
import { freePort } from "../support/free-port";
import { looks, reviewScreen } from "../support/looks";
import { applyConfig } from "../support/sync";
import { VoicePeer } from "../support/voice-peer";

declare global {
  interface Window {
    microphones: MediaStream[];
  }
}

/** Runs in the page before its own scripts: keeps every microphone stream it is given, to see them released. */
const watchMicrophones = `{
  window.microphones = [];
  const ask = navigator.mediaDevices.getUserMedia.bind(navigator.mediaDevices);
  navigator.mediaDevices.getUserMedia = async (constraints) => {
    const stream = await ask(constraints);
    window.microphones.push(stream);
    return stream;
  };
}`;

const test = base.extend<{ gatewayPeer: VoicePeer }>({
  // biome-ignore lint/correctness/noEmptyPattern: the runner reads a fixture's needs from this pattern
  appEnv: async ({}, use) => use({ TARVEL_VOICE_PORT: String(await freePort()) }),
  gatewayPeer: async ({ browser, company }, use) => {
    const peer = await VoicePeer.open(browser);
    company.state.answerOffer = (offer) => peer.answer(offer);
    await use(peer);
    await peer.close();
  },
});

test.use({
  permissions: ["local-network-access", "microphone"],
  launchOptions: {
    executablePath: chromiumPath(),
    args: [
      "--no-proxy-server",
      "--use-fake-device-for-media-stream",
      "--use-fake-ui-for-media-stream",
      // The call's media then can, and with the peer's help does, stay on loopback.
      "--allow-loopback-in-peer-connection",
    ],
  },
});

const microphoneStates = (page: Page) =>
  page.evaluate(() => window.microphones.flatMap((stream) => stream.getTracks().map((track) => track.readyState)));

async function openVoicePage(page: Page): Promise<void> {
  await page.addInitScript(watchMicrophones);
  await page.goto("/");
  await page.getByTestId("nav-voice").click();
}

test("a call goes through the sidecar to the gateway's peer, is muted and ended, and lets the microphone go", async ({
  page,
  signedIn: app,
  company,
  gatewayPeer,
}) => {
  await applyConfig(app, company);
  await openVoicePage(page);
  const state = page.getByTestId("voice-state");
  await expect(state).toHaveText("Not started");

  await page.getByRole("button", { name: "Start call" }).click();
  await expect(state).toHaveText("In call");
  const [offer] = company.requestsTo(`POST ${gatewayPath}/realtime/calls`);
  expect(offer?.json.session).toEqual({
    model: "gpt-live-1-codex",
    audio: { output: { voice: "vale" } },
    delegation: { type: "client" },
    instructions: "You are the Tarvel voice assistant. Respond naturally and concisely.",
  });
  expect(company.state.openCalls.size).toBe(1);

  await gatewayPeer.send({ type: "output_transcript.added", text: "Hel" });
  await gatewayPeer.send({ type: "turn.delta", delta: "lo" });
  await expect(page.getByTestId("voice-transcript")).toHaveText("Hello");
  await expect(page.getByTestId("voice-events")).toContainText("2 · turn.delta");
  await expect(page.getByTestId("voice-speaker")).toContainText("Live");
  await expect.poll(() => page.evaluate(() => document.querySelector("audio")?.paused)).toBe(false);
  await expect.poll(() => gatewayPeer.hearsThePage()).toBe(true);

  await page.getByRole("button", { name: "Mute" }).click();
  await expect(page.getByTestId("voice-microphone")).toContainText("Muted");
  await expect.poll(() => gatewayPeer.hearsThePage()).toBe(false);
  await page.getByRole("button", { name: "Unmute" }).click();
  await expect(page.getByTestId("voice-microphone")).toContainText("Live");
  await expect.poll(() => gatewayPeer.hearsThePage()).toBe(true);

  await page.getByRole("button", { name: "End call" }).click();
  await expect(state).toHaveText("Ended");
  expect(await microphoneStates(page)).toEqual(["ended"]);
  await expect.poll(() => page.evaluate(() => document.querySelector("audio")?.srcObject ?? null)).toBeNull();
  expect(company.state.openCalls.size).toBe(0);
  await expect.poll(() => app.invoke("voice_sidecar_status")).toMatchObject({ running: false, starting: false });
  await expect.poll(() => gatewayPeer.channelState()).toBe("closed");
});

test("leaving the page during a call ends it and stops the sidecar", async ({
  page,
  signedIn: app,
  company,
  gatewayPeer,
}) => {
  await applyConfig(app, company);
  await openVoicePage(page);
  await page.getByRole("button", { name: "Start call" }).click();
  await expect(page.getByTestId("voice-state")).toHaveText("In call");

  await page.getByTestId("nav-overview").click();
  await expect.poll(() => microphoneStates(page)).toEqual(["ended"]);
  await expect.poll(() => app.invoke("voice_sidecar_status")).toMatchObject({ running: false, starting: false });
  await expect.poll(() => gatewayPeer.channelState()).toBe("closed");
});

for (const look of looks) {
  test.describe(`${look.locale}, ${look.colorScheme}`, () => {
    test.use(look);

    test("every state of the page is accessible", async ({ page, signedIn: app, company, webView, gatewayPeer }) => {
      const review = (name: string) => reviewScreen(page, name);
      const zh = look.locale === "zh-CN";
      const button = (en: string, chinese: string) =>
        page.getByRole("button", { name: zh ? chinese : en, exact: true });
      let sidecarKnown = false;
      webView.intercept("voice_sidecar_status", () =>
        sidecarKnown ? app.invoke("voice_sidecar_status") : Promise.reject("unknown command"),
      );
      await applyConfig(app, company);
      await openVoicePage(page);
      await expect(button("Start call", "开始通话")).toBeDisabled();
      await review("unavailable");

      sidecarKnown = true;
      await page.reload();
      await page.getByTestId("nav-voice").click();
      await review("idle");
      await button("Start call", "开始通话").click();
      await expect(page.getByTestId("voice-state")).toHaveText(zh ? "通话中" : "In call");
      await gatewayPeer.send({ type: "output_transcript.added", text: "Sure. Which file?\nOr a new one?" });
      await expect(page.getByTestId("voice-transcript")).toContainText("Which file");
      await button("Mute", "静音").click();
      await review("muted");

      await button("End call", "结束通话").click();
      // A start while the stop is still under way would be cancelled by it.
      await expect.poll(() => app.invoke("voice_sidecar_status")).toMatchObject({ running: false, starting: false });
      company.state.answerOffer = undefined;
      await button("Start call", "开始通话").click();
      await expect(page.getByRole("alert")).toHaveText("语音 sidecar 拒绝会话（HTTP 503）");
      await review("refused");
    });
  });
}
