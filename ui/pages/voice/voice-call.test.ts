import "@/translations/language";
import { expect, test } from "vitest";
import { fakePage } from "../../../tests/support/fake-page";
import { FakeStream, stubMedia } from "./fake-media.test-support";
import { createVoiceCall, type VoiceCall } from "./voice-call";

const RUNNING = { running: true, starting: false, pid: 7, base_url: "http://127.0.0.1:8788", backend_base_url: null };
const IDLE = { ...RUNNING, running: false, pid: null, base_url: null };

type Script = NonNullable<Parameters<typeof fakePage>[0]>;
type Answers = Partial<Record<string, Script[string] | undefined>>;

/** A visit to the page, with a program that starts the sidecar and sets calls up unless `answers` say otherwise. */
function visit(answers: Answers = {}, getUserMedia?: () => Promise<FakeStream>) {
  const script: Answers = {
    voice_sidecar_start: () => RUNNING,
    voice_sidecar_local_token: () => "sk-local",
    voice_sidecar_call: () => ({ sdp: "v=0 answer", location: "/v1/realtime/calls/c1" }),
    voice_sidecar_delete_call: () => true,
    voice_sidecar_stop: () => IDLE,
    ...answers,
  };
  // A command left without an answer never reports.
  const page = fakePage(Object.fromEntries(Object.entries(script).filter(([, answer]) => answer)) as Script);
  const media = stubMedia(getUserMedia);
  const call = open();
  return { page, media, call, stops: () => page.callsOf("voice_sidecar_stop").length };
}

function open(): VoiceCall {
  const call = createVoiceCall();
  call.show();
  return call;
}

test("a page whose sidecar cannot be asked is unavailable", async () => {
  const { page, call } = visit({ voice_sidecar_status: () => Promise.reject("no such command") });
  await page.pass();
  expect(call.view.get().state).toBe("unavailable");
});

test("a call shows what the assistant says, and the next call after a failure starts afresh", async () => {
  const { page, media, call } = visit();
  await call.start();
  const [peer] = media.peers;
  peer?.report("connected");
  const messages = [
    '{"type":"output_transcript.added","text":"Hel"}',
    '{"type":"turn.delta","delta":"lo"}',
    "[1]",
    "not JSON",
    '{"type":7}',
  ];
  for (const data of messages) peer?.channels[0]?.receive(data);
  expect(call.view.get()).toMatchObject({ state: "connected", transcript: "Hello", eventCount: 3 });
  expect(call.view.get().lastEventType).toBe("unknown");
  peer?.channels[0]?.receive('{"type":"output_transcript.added","text":"Next"}');
  expect(call.view.get()).toMatchObject({ transcript: "Next", lastEventType: "output_transcript.added" });

  call.toggleMute();
  peer?.report("failed");
  await page.pass();
  expect(call.view.get()).toMatchObject({
    state: "error",
    error: undefined,
    muted: true,
    lastEventType: "client.error",
  });
  expect(page.callsOf("voice_sidecar_delete_call")).toEqual([{ callId: "c1", reqId: expect.any(String) }]);

  await call.start();
  expect(call.view.get()).toMatchObject({ state: "connecting", muted: false, transcript: "", eventCount: 0 });
  expect(media.streams.map((stream) => stream.tracks[0]?.enabled)).toEqual([false, true]);
  expect(page.callsOf("voice_sidecar_start")).toHaveLength(2);
});

test.each([
  ["a sidecar that is not running", { voice_sidecar_start: () => IDLE }, "语音 sidecar 未就绪，请重试。"],
  ["a refused offer", { voice_sidecar_call: () => Promise.reject("语音 sidecar 未运行") }, "语音 sidecar 未运行"],
  ["a refused microphone", {}, "Permission denied"],
])("%s fails the start with its text, and stops the sidecar", async (_case, answers, error) => {
  const refused = () => Promise.reject(new DOMException("Permission denied"));
  const { page, media, call, stops } = visit(answers, error === "Permission denied" ? refused : undefined);
  await call.start();
  await page.pass();
  expect(call.view.get()).toMatchObject({ state: "error", error });
  expect(media.streams.flatMap((stream) => stream.tracks.map((track) => track.readyState))).not.toContain("live");
  expect(stops()).toBe(1);
});

test.each<[string, (call: VoiceCall) => unknown, (call: VoiceCall) => unknown, number, string]>([
  ["nothing follows the end of the call", (call) => call.end(), () => {}, 2, "ended"],
  ["the page starts again", (call) => call.end(), (call) => call.start(), 1, "requesting-permission"],
  ["the page is left and visited again", (call) => call.leave(), () => open(), 2, "requesting-permission"],
  [
    "the page is left, and a later visit starts",
    (call) => call.leave(),
    () => open().start(),
    1,
    "requesting-permission",
  ],
])(
  "an abandoned start stops the sidecar only when no start came after it: %s",
  async (_case, abandon, follow, stops, state) => {
    const { page, call, stops: stopped } = visit({ voice_sidecar_start: undefined });
    void call.start();
    await page.pass();
    const [abandoned] = page.callsOf("voice_sidecar_start");
    await abandon(call);
    void follow(call);
    await page.pass();

    page.emit("voice-sidecar-result", { req_id: abandoned?.reqId, ok: true, data: RUNNING });
    await page.pass();
    expect(stopped()).toBe(stops);
    expect(page.callsOf("voice_sidecar_local_token")).toEqual([]);
    expect(call.view.get()).toMatchObject({ state, error: undefined });
  },
);

test("ending the call while the microphone is asked for leaves the page ended, without an error", async () => {
  let grant = (_stream: FakeStream) => {};
  const { page, media, call, stops } = visit({}, () => new Promise((resolve) => (grant = resolve)));
  const starting = call.start();
  await page.pass();
  await call.end();
  grant(new FakeStream());
  await starting;
  await page.pass();
  expect([call.view.get().state, call.view.get().error, stops()]).toEqual(["ended", undefined, 2]);
  expect(media.streams[0]?.tracks[0]?.readyState).toBe("ended");
});
