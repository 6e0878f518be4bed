import { afterEach, expect, test, vi } from "vitest";
import { errorText } from "@/spine/error-text";
import { callIdOf, sidecarBase } from "./call-address";
import { transcriptOf } from "./call-events";
import { FakePeer, FakeStream, stubMedia } from "./fake-media.test-support";
import { type ClientState, VoiceClient, type VoiceClientOptions } from "./voice-client";

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

const BASE = "http://127.0.0.1:8788";
const ANSWER = { sdp: "v=0 answer", location: "/v1/realtime/calls/c1" };

function outcome<Value>(run: () => Value): Value | string {
  try {
    return run();
  } catch (failure) {
    return errorText(failure);
  }
}

/** A client that sets calls up through `createCall`, and notes what it reports. */
function newClient(options: Partial<VoiceClientOptions> = {}) {
  const states: ClientState[] = [];
  const events: unknown[] = [];
  const transcripts: string[] = [];
  const deleteCall = vi.fn(async () => true);
  const createCall = vi.fn(async () => ANSWER);
  const client = new VoiceClient({
    baseUrl: `${BASE}/`,
    localToken: "sk-local",
    createCall,
    deleteCall,
    onStateChange: (state) => states.push(state),
    onEvent: (event) => events.push(event),
    onTranscript: (text) => transcripts.push(text),
    ...options,
  });
  return { client, states, events, transcripts, createCall, deleteCall };
}

test.each([
  ["http://127.0.0.1:8788/", BASE],
  ["http://LOCALHOST:8788/voice/", "http://localhost:8788/voice"],
  ["http://[::1]:8788", "http://[::1]:8788"],
  ["https://127.0.0.1:8788/", "语音 sidecar 只允许本机 HTTP 地址"],
  ["http://192.168.1.20:8788/", "语音 sidecar 只允许本机 HTTP 地址"],
  ["http://me:secret@127.0.0.1:8788/", "语音 sidecar 只允许本机 HTTP 地址"],
  ["http://127.0.0.1:8788/?", "语音 sidecar 只允许本机 HTTP 地址"],
  ["http://127.0.0.1:8788/#live", "语音 sidecar 只允许本机 HTTP 地址"],
  ["127.0.0.1:8788", "语音 sidecar 地址无效"],
])("the sidecar address %s gives %s", (address, result) => {
  expect(outcome(() => sidecarBase(address))).toBe(result);
});

test.each(["", "sk\nlocal", "sk-local\r"])("the local token %j is refused", (localToken) => {
  expect(outcome(() => new VoiceClient({ baseUrl: BASE, localToken }))).toBe("语音本机认证不可用");
});

test.each([
  ["/v1/realtime/calls/abc", "abc"],
  ["?call_id=abc", "abc"],
  ["/v1/realtime/calls/abc?call_id=abc", "abc"],
  ["http://127.0.0.1:8788/v1/realtime/calls/rtc_A-9", "rtc_A-9"],
  [`/v1/realtime/calls/${"a".repeat(160)}`, "a".repeat(160)],
  [`/v1/realtime/calls/${"a".repeat(161)}`, "语音网关返回了无效的 call id"],
  ["/v1/realtime/calls/a.b", "语音网关返回了无效的 call id"],
  ["/v1/realtime/abc", "语音网关返回了无效的 call id"],
  ["/v1/realtime/calls/abc?call_id=xyz", "语音网关返回了冲突的 call id"],
  ["/v1/realtime/calls/abc?trace=1", "语音网关返回了无效的 call 地址"],
  ["?call_id=abc&call_id=abc", "语音网关返回了无效的 call 地址"],
  ["http://[", "语音网关返回了无效的 call 地址"],
  ["", "语音网关没有返回 call id"],
])("the location %j names the call %s", (location, result) => {
  expect(outcome(() => callIdOf(location))).toBe(result);
});

test.each([
  [{ type: "output_transcript.added", text: "Hel" }, "Hel"],
  [{ type: "output_transcript.done", text: "", delta: 5, transcript: "Hello" }, "Hello"],
  [{ type: "turn.delta", delta: "lo" }, "lo"],
  [{ type: "turn.delta.more", delta: "lo" }, undefined],
  [{ type: "response.done", text: "Hello" }, undefined],
])("the transcript of %j is %j", (event, text) => {
  expect(transcriptOf(event)).toBe(text);
});

test("a call offers the fixed session, goes live with the connection, and releases everything at its end", async () => {
  const { streams, peers } = stubMedia();
  const { client, states, createCall, deleteCall } = newClient();
  await client.start();
  const [peer] = peers as [FakePeer];
  expect(peer.config).toEqual({ iceServers: [] });
  expect(peer.tracks).toEqual(streams[0]?.tracks);
  expect(JSON.stringify(createCall.mock.calls[0])).toBe(
    JSON.stringify([
      {
        sdp: "v=0 offer",
        session: {
          model: "gpt-live-1-codex",
          audio: { output: { voice: "vale" } },
          delegation: { type: "client" },
          instructions: "You are the Tarvel voice assistant. Respond naturally and concisely.",
        },
      },
    ]),
  );
  expect(peer.remoteDescription).toEqual({ type: "answer", sdp: "v=0 answer" });

  peer.report("connected");
  client.setMuted(true);
  expect([client.currentState, client.muted, streams[0]?.tracks[0]?.enabled]).toEqual(["connected", true, false]);
  await client.stop();
  expect(states).toEqual(["requesting-permission", "connecting", "connected", "ending", "ended"]);
  expect([peer.closed, streams[0]?.tracks[0]?.readyState, client.muted]).toEqual([true, "ended", false]);
  expect(deleteCall.mock.calls).toEqual([["c1"]]);
});

test.each([
  [
    "an answer that is no SDP",
    { createCall: async () => ({ ...ANSWER, sdp: "x=0" }) },
    "语音 sidecar 返回了无效 SDP",
    1,
  ],
  [
    "an answer without a location",
    { createCall: async () => ({ ...ANSWER, location: null }) },
    "语音网关没有返回 call id",
    0,
  ],
  [
    "a refusal that is only text",
    { createCall: () => Promise.reject("语音 sidecar 未运行") },
    "语音 sidecar 未运行",
    0,
  ],
  [
    "a microphone that is refused",
    { mediaDevices: { getUserMedia: () => Promise.reject(new DOMException("Permission denied")) } },
    "Permission denied",
    0,
  ],
  ["a web view without a microphone", { mediaDevices: {} as MediaDevices }, "当前系统不支持麦克风输入", 0],
])("%s fails the start and releases what it took", async (_case, options, error, released) => {
  const { streams, peers } = stubMedia();
  const { client, states, deleteCall } = newClient(options);
  expect(await client.start().catch(errorText)).toBe(error);
  expect(states.at(-1)).toBe("error");
  expect(peers.map((peer) => peer.closed)).toEqual(peers.map(() => true));
  expect(streams.flatMap((stream) => stream.tracks.map((track) => track.readyState))).not.toContain("live");
  expect(deleteCall).toHaveBeenCalledTimes(released);
});

test("a stop during the microphone request ends the start, and the stream that comes late is released", async () => {
  let grant = (_stream: FakeStream) => {};
  const { streams, peers } = stubMedia(() => new Promise((resolve) => (grant = resolve)));
  const { client, states } = newClient();
  const starting = client.start().catch(errorText);
  await client.stop();
  grant(new FakeStream());
  expect(await starting).toBe("语音会话已停止");
  expect([states, peers.length, streams[0]?.tracks[0]?.readyState]).toEqual([
    ["requesting-permission", "ending", "ended"],
    0,
    "ended",
  ]);
  expect(await client.start().catch(errorText)).toBe("语音会话已经启动");
});

test("the offer waits for its candidates, for five seconds at most", async () => {
  vi.useFakeTimers();
  const { peers } = stubMedia();
  FakePeer.gathering = "gathering";
  const patient = newClient();
  const started = patient.client.start();
  await vi.advanceTimersByTimeAsync(4999);
  expect(patient.createCall).not.toHaveBeenCalled();
  peers[0]?.gathered();
  await started;
  expect(patient.createCall).toHaveBeenCalledOnce();

  const impatient = newClient();
  const timedOut = impatient.client.start().catch(errorText);
  await vi.advanceTimersByTimeAsync(5000);
  expect([await timedOut, impatient.createCall.mock.calls.length]).toEqual(["语音本机 ICE 收集超时", 0]);
});

test.each([
  [201, undefined],
  [403, "语音 sidecar 拒绝会话（HTTP 403）"],
])("without a command, the sidecar itself is asked, and its %i is taken", async (status, error) => {
  stubMedia();
  const answer = () => new Response("v=0 answer", { status, headers: { Location: "/v1/realtime/calls/c1" } });
  const fetch = vi.fn(async (_url: string, _init: RequestInit) => answer());
  const { client } = newClient({
    createCall: undefined,
    deleteCall: undefined,
    fetch: fetch as typeof globalThis.fetch,
  });
  expect(await client.start().then(() => undefined, errorText)).toBe(error);
  await client.stop();

  const requests = fetch.mock.calls.map(([url, init]) => [
    init.method,
    url,
    new Headers(init.headers).get("authorization"),
  ]);
  const release = ["DELETE", `${BASE}/v1/realtime/calls/c1`, "Bearer sk-local"];
  expect(requests).toEqual([["POST", `${BASE}/live`, "Bearer sk-local"], ...(error ? [] : [release])]);
  expect(JSON.parse(String(fetch.mock.calls[0]?.[1].body))).toMatchObject({ sdp: "v=0 offer" });
});

test("events come from both event channels only, and a broken connection ends the call", async () => {
  const { streams, peers } = stubMedia();
  const { client, states, events, transcripts, deleteCall } = newClient();
  await client.start();
  const [peer] = peers as [FakePeer];
  peer.report("connected");

  peer.channels[0]?.receive('{"type":"turn.delta","delta":"lo"}');
  peer.open("other").receive('{"type":"turn.delta","delta":"ignored"}');
  const theirs = peer.open("oai-events");
  for (const data of ["[1]", "null", "not JSON", new ArrayBuffer(2), '{"type":7}']) theirs.receive(data);
  peer.report("failed");

  expect(events).toEqual([
    { type: "turn.delta", delta: "lo" },
    { type: 7 },
    { type: "client.error", error: "语音媒体连接已结束" },
  ]);
  expect(transcripts).toEqual(["lo"]);
  expect(states.at(-1)).toBe("error");
  await vi.waitFor(() => expect(deleteCall).toHaveBeenCalledWith("c1"));
  expect([peer.closed, streams[0]?.tracks[0]?.readyState]).toEqual([true, "ended"]);
});
