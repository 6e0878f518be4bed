import { expect, onTestFinished, test } from "vitest";
import type { ProbeResult } from "@/spine/records";
import { setLanguage } from "@/translations/language";
import { fakePage } from "../../../tests/support/fake-page";
import { createProbes, failureText, resultAge } from "./probes";

const passed: ProbeResult = {
  ok: true,
  latency_ms: 120,
  http_status: 200,
  provider: "stand-in",
  upstream_error: null,
  response_id: "resp_1",
};

function startProbes(answers: Parameters<typeof fakePage>[0] = {}, canTest = () => true) {
  setLanguage("en");
  const page = fakePage(answers);
  const probes = createProbes(canTest);
  onTestFinished(probes.start());
  return { page, probes, probe: (model: string) => probes.store.get().probes[model] };
}

test("a refused call and a reported error both fail the probe with the text received", async () => {
  const { page, probes, probe } = startProbes({
    test_model: ({ model }) => (model === "a" ? Promise.reject({ message: "worker gone" }) : null),
  });
  probes.test("a");
  probes.test("b");
  await page.pass();
  page.emit("model-test-done", { model: "b", ok: false, result: null, efforts: [], error: "profile 请求失败: 503" });

  expect(probe("a")).toMatchObject({ phase: "fail", result: { http_status: 0, upstream_error: "worker gone" } });
  expect(probe("b")).toMatchObject({ phase: "fail", result: { upstream_error: "profile 请求失败: 503" } });
  expect(failureText(probe("b")?.result as ProbeResult)).toBe("failed");
});

test("a pass returns to the test button after two seconds and keeps its result; the latest outcome wins", async () => {
  const { page, probes, probe } = startProbes();
  probes.test("a");
  await page.pass();
  expect(probe("a")?.phase).toBe("testing");

  const efforts = [{ effort: "low", result: passed }];
  page.emit("model-test-done", { model: "a", ok: true, result: passed, efforts, error: null });
  await page.pass(1.9);
  expect(probe("a")).toMatchObject({ phase: "pass", efforts });
  await page.pass(0.1);
  expect(probe("a")).toMatchObject({ phase: "idle", result: passed, efforts });

  const refused = { ...passed, ok: false, http_status: 429, upstream_error: "rate limited" };
  page.emit("model-test-done", { model: "a", ok: false, result: refused, error: null });
  expect(probe("a")).toMatchObject({ phase: "fail", result: refused, efforts: [] });
  expect(failureText(refused)).toBe("upstream 429");
});

test("clearing forgets the outcomes, those still to come and the tests still to start", async () => {
  const { page, probes, probe } = startProbes();
  probes.test("a");
  page.emit("model-test-done", { model: "a", ok: true, result: passed, efforts: [], error: null });
  probes.testAll(["b", "c"]);
  probes.clear();
  page.emit("model-test-done", { model: "b", ok: true, result: passed, efforts: [], error: null });
  await page.pass(1);

  expect(probes.store.get().probes).toEqual({});
  expect(page.callsOf("test_model").map(({ model }) => model)).toEqual(["a", "b"]);
  probes.test("b");
  page.emit("model-test-done", { model: "b", ok: true, result: passed, efforts: [], error: null });
  expect(probe("b")?.phase).toBe("pass");
});

test("testing all starts one model every 300 ms, and nothing while testing is not possible", async () => {
  let possible = true;
  const { page, probes } = startProbes({}, () => possible);
  probes.testAll(["a", "b", "c"]);
  const tested = () => page.callsOf("test_model").map(({ model }) => model);
  await page.pass(0.299);
  expect(tested()).toEqual(["a"]);
  await page.pass(0.301);
  expect(tested()).toEqual(["a", "b", "c"]);

  possible = false;
  probes.testAll(["a", "b"]);
  await page.pass(1);
  expect(tested()).toHaveLength(3);
});

test.each([
  [59_000, "just now"],
  [60_000, "1 min ago"],
  [59 * 60_000, "59 min ago"],
  [50 * 3_600_000, "50 h ago"],
])("a result %i ms old is %j", (age, text) => {
  setLanguage("en");
  expect(resultAge(1_000_000_000_000 - age, 1_000_000_000_000)).toBe(text);
});
