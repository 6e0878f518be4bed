import type { Browser, Page } from "@playwright/test";

const origin = "http://voice-peer.localhost";

declare global {
  interface Window {
    peer: RTCPeerConnection;
    events: RTCDataChannel;
    listener: AnalyserNode;
  }
}

/**
 * Runs in the peer's page: answers an offer with a microphone of its own, and waits for the page's event channel.
 * Both sides are offered only their loopback candidates, so that no packet of the call leaves the machine.
 */
async function answerInPage(offer: string): Promise<string> {
  const onLoopback = (sdp: string) =>
    sdp
      .split("\r\n")
      .filter((line) => !line.startsWith("a=candidate:") || line.includes(" 127.0.0.1 "))
      .join("\r\n");
  const peer = new RTCPeerConnection();
  window.peer = peer;
  const microphone = await navigator.mediaDevices.getUserMedia({ audio: true });
  for (const track of microphone.getAudioTracks()) peer.addTrack(track, microphone);
  peer.addEventListener("datachannel", ({ channel }) => {
    window.events = channel;
  });
  peer.addEventListener("track", ({ streams: [stream] }) => {
    if (!stream) return;
    // Chromium hands a remote stream to Web Audio only while a media element plays it too.
    Object.assign(new Audio(), { muted: true, srcObject: stream, autoplay: true });
    const audio = new AudioContext();
    window.listener = audio.createAnalyser();
    audio.createMediaStreamSource(stream).connect(window.listener);
  });
  await peer.setRemoteDescription({ type: "offer", sdp: onLoopback(offer) });
  await peer.setLocalDescription(await peer.createAnswer());
  await new Promise<void>((resolve) => {
    const check = () => peer.iceGatheringState === "complete" && resolve();
    peer.addEventListener("icegatheringstatechange", check);
    check();
  });
  return onLoopback(peer.localDescription?.sdp ?? "");
}

/**
 * Whether the page's microphone is heard within a second. The fake one is at about 0.01 only now and then, so one look
 * can miss it; a muted one is at 0 throughout.
 */
async function hearsInPage(): Promise<boolean> {
  const samples = new Float32Array(2048);
  for (const started = performance.now(); performance.now() - started < 1000; ) {
    window.listener?.getFloatTimeDomainData(samples);
    if (Math.sqrt(samples.reduce((sum, sample) => sum + sample * sample, 0) / samples.length) > 0.001) return true;
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  return false;
}

/** The gateway's side of a voice call: a WebRTC peer in a page of its own, with a fake microphone of its own. */
export class VoicePeer {
  private constructor(private readonly page: Page) {}

  static async open(browser: Browser): Promise<VoicePeer> {
    const context = await browser.newContext({ permissions: ["microphone"] });
    await context.route(`${origin}/`, (route) =>
      route.fulfill({ contentType: "text/html", body: "<title>peer</title>" }),
    );
    const page = await context.newPage();
    await page.goto(`${origin}/`);
    return new VoicePeer(page);
  }

  answer(offer: string): Promise<string> {
    return this.page.evaluate(answerInPage, offer);
  }

  hearsThePage(): Promise<boolean> {
    return this.page.evaluate(hearsInPage);
  }

  /** The page's event channel, which closes at once when the page ends the call. */
  channelState(): Promise<string> {
    return this.page.evaluate(() => window.events?.readyState ?? "none");
  }

  /** Sends an event to the page once the page's channel is open. */
  async send(event: object): Promise<void> {
    await this.page.waitForFunction(() => window.events?.readyState === "open");
    await this.page.evaluate((text) => window.events.send(text), JSON.stringify(event));
  }

  close(): Promise<void> {
    return this.page.context().close();
  }
}
