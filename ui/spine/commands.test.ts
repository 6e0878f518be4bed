import { expect, test } from "vitest";
import { fakePage } from "../../tests/support/fake-page";
import { invokeWithResult } from "./commands";
import { errorText } from "./error-text";

test("calls that share a result event each take their own answer", async () => {
  const page = fakePage();
  const start = invokeWithResult("voice_sidecar_start").catch(errorText);
  const stop = invokeWithResult("voice_sidecar_stop");
  await page.pass();

  page.emit("voice-sidecar-result", { req_id: page.callsOf("voice_sidecar_stop")[0]?.reqId, ok: true });
  page.emit("voice-sidecar-result", { req_id: page.callsOf("voice_sidecar_start")[0]?.reqId, ok: false, error: "" });

  expect(await stop).toBeNull();
  expect(await start).toBe("voice_sidecar_start failed");
  expect(page.subscriptions()).toBe(0);
});

test("a call that times out before its subscription stands is never sent", async () => {
  const page = fakePage({ "plugin:event|listen": () => new Promise((resolve) => setTimeout(resolve, 11_000, 7)) });
  const outcome = invokeWithResult("get_logged_in_user").catch(errorText);
  await page.pass(10);
  expect(await outcome).toBe("get_logged_in_user timeout");

  await page.pass(1);
  expect(page.callsOf("get_logged_in_user")).toEqual([]);
  expect(page.callsOf("plugin:event|unlisten")).toEqual([{ id: 7 }]);
});

test("a refused call fails at once, with the program's words", async () => {
  fakePage({ get_logged_in_user: () => Promise.reject({ message: "store locked" }) });
  await expect(invokeWithResult("get_logged_in_user")).rejects.toThrow("store locked");
});

test.each([
  ["plain", "plain"],
  [new TypeError("thrown"), "thrown"],
  [{ code: "E1", message: "", error: "why" }, "E1: why"],
  [{ status: 5 }, '{"status":5}'],
])("the text of the failure %j", (failure, text) => {
  expect(errorText(failure)).toBe(text);
});
