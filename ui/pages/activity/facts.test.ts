import i18next from "i18next";
import { expect, test } from "vitest";
import type { ActivityEvent } from "@/spine/records";
import "@/translations/language";
import { detailFacts, detailLine, kindLabel, reportLines } from "./facts";

const t = i18next.getFixedT("en");

function failure(type: string, payload: ActivityEvent["payload"]): ActivityEvent {
  return { id: "1", type, summary: "", status: "failed", ts: "noon", payload, error: "boom" };
}

test("a failed model call is reported with every fact that it has, in order", () => {
  const event = failure("llm.error", {
    session_id: "s1",
    gateway_request_id: "req_1",
    model: "gpt-5.4",
    provider: "tarvel",
    endpoint: { nested: true },
    attempt: 3,
    attempt_state: "explicit_in_local_error",
    http_status: 502,
    duration_ms: "null",
    cwd: "/private",
  });
  expect(detailLine(event)).toBe("tarvel · 502");
  expect(reportLines(event, "1.2.3", t)).toEqual([
    "— Diagnostics (auto-filled, please keep) —",
    "Type: llm.error",
    "Status: failed",
    "Time: noon",
    "Conversation ID: s1",
    "Local correlation ID: s1",
    "Gateway request ID: req_1",
    "Model: gpt-5.4",
    "Attempt: 3",
    "Provider: tarvel",
    "HTTP status: 502",
    "Error: boom",
    "Client version: tarvel v1.2.3",
  ]);
  expect(Object.fromEntries(detailFacts(event, t))).toMatchObject({ fieldDuration: "null", fieldCwd: "/private" });
});

test("what the log could not know is said to be unavailable", () => {
  const event = failure("llm.error", { gateway_request_id_state: "unavailable", attempt: 3, attempt_state: "guessed" });
  expect(Object.fromEntries(detailFacts(event, t))).toMatchObject({
    fieldConversation: "Unavailable: not recorded",
    fieldRequestId: expect.stringContaining("the local rollout emitted no gateway request ID"),
    fieldAttempt: "Unavailable: no explicit attempt count was recorded",
  });
});

test("another kind of event keeps its raw kind, and shows nothing of a model call", () => {
  const event = failure("auth.session", { provider: "tarvel", source: "refresh" });
  expect([kindLabel(event.type, t), detailLine(event)]).toEqual(["auth.session", ""]);
  expect(detailFacts(event, t).map(([label]) => label)).toEqual([
    "fieldTime",
    "fieldConversation",
    "fieldSource",
    "fieldError",
  ]);
  expect(reportLines(event, "", t)).toEqual(
    expect.arrayContaining(["Gateway request ID: -", "Client version: tarvel v?"]),
  );
});
