import { vi } from "vitest";

/** A microphone's track, which tells whether it was stopped. */
export class FakeTrack {
  readonly kind = "audio";
  enabled = true;
  readyState: "live" | "ended" = "live";
  stop(): void {
    this.readyState = "ended";
  }
}

export class FakeStream {
  constructor(readonly tracks: FakeTrack[] = [new FakeTrack()]) {}
  getTracks = () => this.tracks;
  getAudioTracks = () => this.tracks;
}

export class FakeChannel extends EventTarget {
  constructor(readonly label: string) {
    super();
  }
  receive(data: unknown): void {
    this.dispatchEvent(Object.assign(new Event("message"), { data }));
  }
}

/** A peer connection whose offer is ready at once, and whose far side the test plays. */
export class FakePeer extends EventTarget {
  static made: FakePeer[] = [];
  /** Where a new connection's gathering of candidates stands. */
  static gathering: RTCIceGatheringState = "complete";
  connectionState: RTCPeerConnectionState = "new";
  iceGatheringState = FakePeer.gathering;
  localDescription: { type: string; sdp: string } | null = null;
  remoteDescription: { type: string; sdp: string } | null = null;
  readonly channels: FakeChannel[] = [];
  readonly tracks: FakeTrack[] = [];
  closed = false;

  constructor(readonly config: RTCConfiguration) {
    super();
    FakePeer.made.push(this);
  }
  createDataChannel(label: string): FakeChannel {
    const channel = new FakeChannel(label);
    this.channels.push(channel);
    return channel;
  }
  addTrack(track: FakeTrack): void {
    this.tracks.push(track);
  }
  async createOffer() {
    return { type: "offer", sdp: "v=0 offer" };
  }
  async setLocalDescription(description: { type: string; sdp: string }) {
    this.localDescription = description;
  }
  async setRemoteDescription(description: { type: string; sdp: string }) {
    if (this.closed) throw new Error("closed");
    this.remoteDescription = description;
  }
  close(): void {
    this.closed = true;
    this.connectionState = "closed";
  }
  /** What the browser does when the media connection changes. */
  report(state: RTCPeerConnectionState): void {
    this.connectionState = state;
    this.dispatchEvent(new Event("connectionstatechange"));
  }
  gathered(): void {
    this.iceGatheringState = "complete";
    this.dispatchEvent(new Event("icegatheringstatechange"));
  }
  /** The far side opens a channel of its own. */
  open(label: string): FakeChannel {
    const channel = new FakeChannel(label);
    this.dispatchEvent(Object.assign(new Event("datachannel"), { channel }));
    return channel;
  }
}

/** Puts the fakes where the client looks for the web view's own, and returns the streams it is given. */
export function stubMedia(getUserMedia = async () => new FakeStream()) {
  FakePeer.made = [];
  FakePeer.gathering = "complete";
  const streams: FakeStream[] = [];
  const granted = vi.fn(async () => {
    const stream = await getUserMedia();
    streams.push(stream);
    return stream;
  });
  vi.stubGlobal("navigator", { mediaDevices: { getUserMedia: granted } });
  vi.stubGlobal("RTCPeerConnection", FakePeer);
  vi.stubGlobal("MediaStream", FakeStream);
  return { streams, peers: FakePeer.made, getUserMedia: granted };
}
