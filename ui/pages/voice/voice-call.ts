import { t } from "i18next";
import { invokeCommand, invokeWithResult } from "@/spine/commands";
import { errorText, ignore } from "@/spine/error-text";
import { createStore } from "@/spine/store";
import { type CallEvent, callEventType } from "./call-events";
import { type ClientState, VoiceClient } from "./voice-client";

export type CallState = ClientState | "unavailable";

export interface CallView {
  state: CallState;
  muted: boolean;
  transcript: string;
  lastEventType: string | undefined;
  eventCount: number;
  error: string | undefined;
  remoteStream: MediaStream | undefined;
}

/** The states of a call under way, in which the page offers Mute and End call. */
export const IN_CALL: readonly CallState[] = ["requesting-permission", "connecting", "connected", "ending"];
const STARTING: readonly CallState[] = ["requesting-permission", "connecting", "connected"];

export class VoiceStartCancelled extends Error {
  constructor() {
    super("语音启动已取消");
  }
}

/** What a start clears of the call before it. */
const CLEARED = { error: undefined, transcript: "", lastEventType: undefined, eventCount: 0, muted: false };

// The sidecar is one for the whole program, and outlives a visit to the page: a start that was abandoned stops it
// only while no start has begun after it, on this visit or a later one.
let newestStart = 0;

function stopSidecar(): Promise<unknown> {
  return invokeWithResult("voice_sidecar_stop").catch(ignore);
}

/** One visit to the voice page: the sidecar's lifecycle, the call, and what is shown of it. */
export function createVoiceCall() {
  const view = createStore<CallView>({ ...CLEARED, state: "idle", remoteStream: undefined });
  let client: VoiceClient | undefined;
  let attempt = 0;
  let shown = true;

  /** Notifications of a client reach the page only while it is on screen. */
  const whileShown =
    <Args extends unknown[]>(handle: (...args: Args) => void) =>
    (...args: Args) => {
      if (shown) handle(...args);
    };

  function newClient(baseUrl: string, localToken: string): VoiceClient {
    return new VoiceClient({
      baseUrl,
      localToken,
      createCall: (offer) => invokeWithResult("voice_sidecar_call", offer),
      deleteCall: (callId) => invokeWithResult("voice_sidecar_delete_call", { callId }),
      onStateChange: whileShown((state) => view.update({ state })),
      onRemoteStream: whileShown((remoteStream) => view.update({ remoteStream })),
      onEvent: whileShown((event: CallEvent) => {
        const { eventCount } = view.get();
        view.update({ lastEventType: callEventType(event), eventCount: eventCount + 1 });
      }),
      onTranscript: whileShown((text, event) => {
        const earlier = event.type === "output_transcript.added" ? "" : view.get().transcript;
        view.update({ transcript: earlier + text });
      }),
    });
  }

  async function start(): Promise<void> {
    if (STARTING.includes(view.get().state)) return;
    const mine = ++attempt;
    const ticket = ++newestStart;
    const checkpoint = () => {
      if (attempt !== mine) throw new VoiceStartCancelled();
    };
    view.update({ ...CLEARED, state: "requesting-permission" });

    let made: VoiceClient | undefined;
    try {
      const status = await invokeWithResult("voice_sidecar_start");
      checkpoint();
      if (!status?.running || !status.base_url) throw new Error(t("voicePage.errors.sidecarNotReady"));
      const token = await invokeCommand("voice_sidecar_local_token");
      checkpoint();
      made = newClient(status.base_url, token);
      client = made;
      await made.start();
      checkpoint();
    } catch (failure) {
      if (made) {
        await made.stop();
        if (client === made) client = undefined;
      }
      if (ticket === newestStart) void stopSidecar();
      if (failure instanceof VoiceStartCancelled || attempt !== mine) return;
      if (shown) view.update({ state: "error", error: errorText(failure) });
    }
  }

  async function end(): Promise<void> {
    attempt++;
    const ending = client;
    client = undefined;
    await ending?.stop();
    await stopSidecar();
    if (shown) view.update({ state: "ended", remoteStream: undefined, muted: false });
  }

  function toggleMute(): void {
    if (!client) return;
    const muted = !view.get().muted;
    view.update({ muted });
    client.setMuted(muted);
  }

  function show(): void {
    shown = true;
    invokeCommand("voice_sidecar_status").catch(() => shown && view.update({ state: "unavailable" }));
  }

  function leave(): void {
    shown = false;
    attempt++;
    const leaving = client;
    client = undefined;
    void leaving?.stop();
    void stopSidecar();
  }

  return { view, start, end, toggleMute, show, leave };
}

export type VoiceCall = ReturnType<typeof createVoiceCall>;
