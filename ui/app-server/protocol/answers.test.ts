import { assert, expect, test } from "vitest";
import type { JsonObject } from "../json";
import { encodeAnswer, type RequestAnswer } from "./answers";
import { isPermissionProfile } from "./permission-profile";
import { normalizeServerRequest, routeOf } from "./requests";

type Asked = [method: string, params: JsonObject];

const elicitation = { serverName: "docs", message: "May I?" };
const command: Asked = ["item/commandExecution/requestApproval", { command: "ls" }];
const limitedCommand: Asked = [command[0], { availableDecisions: ["accept", "odd", "decline"] }];
const fileChange: Asked = ["item/fileChange/requestApproval", {}];
const review: Asked = ["execCommandApproval", { conversationId: "c", callId: "k", command: ["ls", "-l"], cwd: "/" }];
const permissions: Asked = [
  "item/permissions/requestApproval",
  { permissions: { network: { enabled: true }, fileSystem: null } },
];
const mcpTool: Asked = [
  "mcpServer/elicitation/request",
  { ...elicitation, _meta: { codex_approval_kind: "mcp_tool_call" } },
];
const form: Asked = ["mcpServer/elicitation/request", { ...elicitation, requestedSchema: { type: "object" } }];
const questions: Asked = [
  "item/tool/requestUserInput",
  { isBlocking: true, questions: ["a", "b"].map((id) => ({ id, isOther: true, isSecret: false })) },
];

function pending([method, params]: Asked) {
  const message = normalizeServerRequest({
    id: 7,
    method,
    params: { threadId: "s", turnId: "t", itemId: "i", ...params },
  });
  assert(message);
  return message.request;
}

function encode(asked: Asked, answer: object) {
  const request = pending(asked);
  return encodeAnswer(routeOf(request), request, { requestId: 7, decision: "allow_once", ...answer } as RequestAnswer);
}

test.each<[Asked, object]>([
  [command, { type: "approval.exec", sessionId: "s", turnId: "t", command: "ls", cwd: null, availableDecisions: null }],
  [limitedCommand, { id: 7, availableDecisions: [{ decision: "allow_once" }, { decision: "reject_once" }] }],
  [review, { type: "approval.exec", sessionId: "c", turnId: null, itemId: "k", command: "ls -l", startedAtMs: null }],
  [
    ["applyPatchApproval", { available_decisions: [{ denied: {} }, { network_policy_amendment: {} }, "abort"] }],
    {
      type: "approval.applyPatch",
      availableDecisions: [
        { decision: "reject_once" },
        { decision: "allow_once", networkPolicyAmendment: null },
        { decision: "cancel" },
      ],
    },
  ],
  [mcpTool, { type: "approval.mcpTool", itemId: null, reason: "May I?", serverName: "docs" }],
  [form, { type: "input.form", schema: { type: "object" } }],
  [questions, { type: "input.questions", blocking: true, questions: [{ acceptsOther: true }, { secret: false }] }],
])("a request is put into the page's words (%#)", (asked, request) => {
  expect(pending(asked)).toMatchObject(request);
});

test.each<[string, unknown[]]>([
  [
    "item/commandExecution/requestApproval",
    [
      "accept",
      { acceptWithExecpolicyAmendment: { execpolicy_amendment: ["git", "status"] } },
      { applyNetworkPolicyAmendment: { network_policy_amendment: { host: "registry.test", action: "allow" } } },
      "acceptForSession",
      "decline",
      "cancel",
    ],
  ],
  [
    "execCommandApproval",
    [
      "approved",
      { approved_execpolicy_amendment: { proposed_execpolicy_amendment: ["make"] } },
      "approved_mcp_policy_amendment",
      "approved_for_session",
      "abort",
    ],
  ],
])("each choice of %s is offered as itself, and picking it answers with it", (method, choices) => {
  const request = pending([method, { ...review[1], availableDecisions: choices }]);
  const offered = request.availableDecisions ?? [];
  expect(new Set(offered.map((choice) => JSON.stringify(choice))).size).toBe(choices.length);
  const answers = offered.map((choice) => encodeAnswer(routeOf(request), request, { requestId: 7, ...choice }));
  expect(answers).toStrictEqual(choices.map((decision) => ({ decision })));
});

test.each<[Asked, object, object]>([
  [command, { decision: "allow_always" }, { decision: "acceptForSession" }],
  [limitedCommand, { decision: "reject_always" }, { decision: "decline" }],
  [
    command,
    { executionPolicyAmendment: ["ls"] },
    { decision: { acceptWithExecpolicyAmendment: { execpolicy_amendment: ["ls"] } } },
  ],
  [
    command,
    { networkPolicyAmendment: 1 },
    { decision: { applyNetworkPolicyAmendment: { network_policy_amendment: 1 } } },
  ],
  [fileChange, { executionPolicyAmendment: 1 }, { decision: "accept" }],
  [review, { decision: "reject_once" }, { decision: { denied: { rejection: "denied by user" } } }],
  [review, { decision: "cancel" }, { decision: "abort" }],
  [review, { mcpPolicyAmendment: true }, { decision: "approved_mcp_policy_amendment" }],
  [
    review,
    { executionPolicyAmendment: 1 },
    { decision: { approved_execpolicy_amendment: { proposed_execpolicy_amendment: 1 } } },
  ],
  [permissions, { decision: "allow_always" }, { permissions: { network: { enabled: true } }, scope: "session" }],
  [permissions, { decision: "reject_once" }, { permissions: {}, scope: "turn" }],
  [
    permissions,
    { permissions: {}, strictAutoReview: false },
    { permissions: {}, scope: "turn", strictAutoReview: false },
  ],
  [mcpTool, { decision: "cancel" }, { action: "cancel", content: null, _meta: null }],
  [form, { formData: { a: 1 } }, { action: "accept", content: { a: 1 }, _meta: null }],
  [form, { decision: "reject_once", formData: { a: 1 } }, { action: "decline", content: null, _meta: null }],
  [
    questions,
    { answers: { a: "x", b: ["y", "z"] } },
    { answers: { a: { answers: ["x"] }, b: { answers: ["y", "z"] } } },
  ],
])("an answer is encoded for its route (%#)", (asked, answer, result) => {
  expect(encode(asked, answer)).toStrictEqual(result);
});

test.each<[Asked, object, string]>([
  [limitedCommand, { decision: "allow_always" }, "request 7 does not offer the requested response"],
  [limitedCommand, { executionPolicyAmendment: 1 }, "does not offer"],
  [command, { decision: "constructor" }, "does not offer"],
  [command, { executionPolicyAmendment: 1, networkPolicyAmendment: 1 }, "multiple policy amendments"],
  [command, { mcpPolicyAmendment: true }, "only valid for legacy review routes"],
  [permissions, { permissionScope: "forever" }, "scope must be turn or session"],
  [permissions, { permissions: { network: {} } }, "must contain a valid permission profile"],
  [[permissions[0], { permissions: { camera: true } }], {}, "server permission request contains an invalid profile"],
  [mcpTool, { formData: {} }, "cannot carry form content"],
  [form, {}, "requires form content"],
  [questions, { decision: "cancel" }, "do not support a decline response"],
  [questions, { answers: { x: "", a: "", y: "" } }, "unknown answer id(s): x, y"],
  [questions, { answers: { a: [1] } }, "user-input answer a must be a string or string array"],
])("an answer that the server could not take is refused (%#)", (asked, answer, message) => {
  expect(() => encode(asked, answer)).toThrow(message);
});

test.each([
  [{ path: { type: "glob_pattern", pattern: "*.md" }, access: "read" }, true],
  [{ path: { type: "special", value: { kind: "project_roots", subpath: null } }, access: "write" }, true],
  [{ path: { type: "special", value: { kind: "project_roots" } }, access: "write" }, false],
  [{ path: { type: "path", path: "/", recursive: true }, access: "deny" }, false],
  [{ path: "/", access: "execute" }, false],
])("a profile with the entry %j is valid: %s", (entry, isValid) => {
  expect(isPermissionProfile({ fileSystem: { read: null, write: ["/tmp"], entries: [entry] } })).toBe(isValid);
});
