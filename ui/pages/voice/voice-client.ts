import { errorText } from "@/spine/error-text";
import { callIdOf, sidecarBase } from "./call-address";
import { type CallEvent, readCallEvent, transcriptOf } from "./call-events";

export type ClientState = "idle" | "requesting-permission" | "connecting" | "connected" | "ending" | "ended" | "error";

export interface VoiceSession {
  model: string;
  audio: { output: { voice: string } };
  delegation: { type: string };
  instructions: string;
}

export interface CallOffer {
  sdp: string;
  session: VoiceSession;
}

export interface CallAnswer {
  sdp: string;
  location: string | null;
}

export interface VoiceClientOptions {
  baseUrl: string;
  localToken: string;
  instructions?: string;
  /** Sets the call up in place of a request to the sidecar. */
  createCall?: (offer: CallOffer) => Promise<CallAnswer>;
  /** Releases the call in place of a request to the sidecar. */
  deleteCall?: (callId: string) => Promise<unknown>;
  onStateChange?: (state: ClientState) => void;
  onRemoteStream?: (stream: MediaStream) => void;
  onEvent?: (event: CallEvent) => void;
  onTranscript?: (text: string, event: CallEvent) => void;
  /** The web view's own, unless given. */
  mediaDevices?: Pick<MediaDevices, "getUserMedia">;
  PeerConnection?: typeof RTCPeerConnection;
  MediaStream?: typeof MediaStream;
  fetch?: typeof fetch;
}

const EVENTS_LABEL = "oai-events";
const ICE_WAIT_MS = 5000;
const DEFAULT_INSTRUCTIONS = "You are the Tarvel voice assistant. Respond naturally and concisely.";
const STOPPED = "语音会话已停止";

/** Waits until the offer holds all its candidates: it is sent once, and nothing is added later. */
function gatheringComplete(peer: RTCPeerConnection): Promise<void> {
  if (peer.iceGatheringState === "complete") return Promise.resolve();
  return new Promise((resolve, reject) => {
    const finish = (failure?: Error) => {
      clearTimeout(timer);
      peer.removeEventListener("icegatheringstatechange", onChange);
      failure ? reject(failure) : resolve();
    };
    const onChange = () => peer.iceGatheringState === "complete" && finish();
    const timer = setTimeout(() => finish(new Error("语音本机 ICE 收集超时")), ICE_WAIT_MS);
    peer.addEventListener("icegatheringstatechange", onChange);
  });
}

/** One call between the web view and the voice sidecar: the microphone goes out, the assistant's voice and events come in. */
export class VoiceClient {
  readonly #options: VoiceClientOptions;
  readonly #base: string;
  readonly #abort = new AbortController();
  #peer: RTCPeerConnection | undefined;
  #stream: MediaStream | undefined;
  #callId: string | undefined;
  #state: ClientState = "idle";
  #stopped = false;

  constructor(options: VoiceClientOptions) {
    this.#base = sidecarBase(options.baseUrl);
    if (!options.localToken || /[\r\n]/.test(options.localToken)) throw new Error("语音本机认证不可用");
    this.#options = options;
  }

  get currentState(): ClientState {
    return this.#state;
  }

  get muted(): boolean {
    return this.#stream?.getAudioTracks().every((track) => !track.enabled) ?? false;
  }

  setMuted(muted: boolean): void {
    for (const track of this.#stream?.getAudioTracks() ?? []) track.enabled = !muted;
  }

  /** Resolves once the sidecar's answer is applied; the connection may still be on its way. */
  async start(): Promise<void> {
    if (this.#state !== "idle") throw new Error("语音会话已经启动");
    this.#setState("requesting-permission");
    try {
      await this.#connect();
    } catch (failure) {
      await this.#cleanUp();
      if (!this.#isEnding()) this.#setState("error");
      throw failure instanceof Error ? failure : new Error(errorText(failure));
    }
  }

  async stop(): Promise<void> {
    if (this.#state === "idle" || this.#state === "ended") {
      this.#releaseTracks();
      return;
    }
    this.#stopped = true;
    this.#abort.abort();
    this.#setState("ending");
    await this.#cleanUp();
    this.#setState("ended");
  }

  async #connect(): Promise<void> {
    const devices = this.#options.mediaDevices ?? globalThis.navigator?.mediaDevices;
    if (!devices?.getUserMedia) throw new Error("当前系统不支持麦克风输入");
    const stream = await devices.getUserMedia({ audio: true, video: false });
    this.#stream = stream;
    this.#checkNotStopped();

    this.#setState("connecting");
    const peer = this.#openPeer();
    this.#listen(peer.createDataChannel(EVENTS_LABEL));
    for (const track of stream.getAudioTracks()) peer.addTrack(track, stream);
    await peer.setLocalDescription(await peer.createOffer({ offerToReceiveAudio: true }));
    await gatheringComplete(peer);
    const sdp = peer.localDescription?.sdp;
    if (!sdp) throw new Error("语音没有生成 SDP offer");

    const answer = await this.#createCall({ sdp, session: this.#session() });
    this.#callId = callIdOf(answer.location ?? "");
    this.#checkNotStopped();
    if (!answer.sdp.startsWith("v=0")) throw new Error("语音 sidecar 返回了无效 SDP");
    await peer.setRemoteDescription({ type: "answer", sdp: answer.sdp });
    this.#checkNotStopped();
    if (peer.connectionState === "connected") this.#setState("connected");
  }

  /** Without ICE servers: the media goes between the web view and the sidecar on this machine only. */
  #openPeer(): RTCPeerConnection {
    const PeerConnection = this.#options.PeerConnection ?? globalThis.RTCPeerConnection;
    const peer = new PeerConnection({ iceServers: [] });
    this.#peer = peer;
    // A connection that has been cleaned up is forgotten, and so is whatever it still reports.
    peer.addEventListener("connectionstatechange", () => {
      if (this.#peer !== peer) return;
      if (peer.connectionState === "connected") this.#setState("connected");
      if (peer.connectionState === "failed" || peer.connectionState === "closed") this.#mediaEnded();
    });
    peer.addEventListener("track", ({ streams, track }) => {
      const Stream = this.#options.MediaStream ?? globalThis.MediaStream;
      this.#options.onRemoteStream?.(streams[0] ?? new Stream([track]));
    });
    peer.addEventListener("datachannel", ({ channel }) => this.#listen(channel));
    return peer;
  }

  #listen(channel: RTCDataChannel): void {
    if (channel.label !== EVENTS_LABEL) return;
    channel.addEventListener("message", ({ data }) => {
      const event = readCallEvent(data);
      if (!event) return;
      this.#options.onEvent?.(event);
      const text = transcriptOf(event);
      if (text !== undefined) this.#options.onTranscript?.(text, event);
    });
  }

  #session(): VoiceSession {
    return {
      model: "gpt-live-1-codex",
      audio: { output: { voice: "vale" } },
      delegation: { type: "client" },
      instructions: this.#options.instructions || DEFAULT_INSTRUCTIONS,
    };
  }

  async #createCall(offer: CallOffer): Promise<CallAnswer> {
    if (this.#options.createCall) return this.#options.createCall(offer);
    const response = await this.#fetch("/live", {
      method: "POST",
      headers: { ...this.#authorization(), "Content-Type": "application/json" },
      body: JSON.stringify(offer),
      signal: this.#abort.signal,
    });
    if (!response.ok) throw new Error(`语音 sidecar 拒绝会话（HTTP ${response.status}）`);
    return { sdp: await response.text(), location: response.headers.get("Location") ?? "" };
  }

  #deleteCall(callId: string): Promise<unknown> {
    if (this.#options.deleteCall) return this.#options.deleteCall(callId);
    const path = `/v1/realtime/calls/${encodeURIComponent(callId)}`;
    return this.#fetch(path, { method: "DELETE", headers: this.#authorization() });
  }

  #fetch(path: string, init: RequestInit): Promise<Response> {
    return (this.#options.fetch ?? globalThis.fetch)(this.#base + path, init);
  }

  #authorization() {
    return { Authorization: `Bearer ${this.#options.localToken}` };
  }

  #mediaEnded(): void {
    this.#options.onEvent?.({ type: "client.error", error: "语音媒体连接已结束" });
    if (this.#isEnding()) return;
    this.#setState("error");
    void this.#cleanUp();
  }

  async #cleanUp(): Promise<void> {
    const callId = this.#callId;
    this.#callId = undefined;
    this.#peer?.close();
    this.#peer = undefined;
    this.#releaseTracks();
    if (!callId) return;
    try {
      await this.#deleteCall(callId);
    } catch {
      // Nothing on this side depends on the release.
    }
  }

  #releaseTracks(): void {
    for (const track of this.#stream?.getTracks() ?? []) track.stop();
    this.#stream = undefined;
  }

  #checkNotStopped(): void {
    if (this.#stopped) throw new Error(STOPPED);
  }

  #isEnding(): boolean {
    return this.#state === "ending" || this.#state === "ended";
  }

  #setState(state: ClientState): void {
    if (state === this.#state) return;
    this.#state = state;
    this.#options.onStateChange?.(state);
  }
}
