import { isRecord } from "@/spine/json";
import { isText, isTextList, withoutAbsent } from "../json";
import {
  APPROVAL_VOCABULARY,
  type Choice,
  type Decision,
  hasMember,
  isAllowing,
  isReviewRoute,
  MCP_AMENDMENT,
  REVIEW_VOCABULARY,
  type Vocabulary,
} from "./decisions";
import { isPermissionProfile } from "./permission-profile";
import type { PendingRequest, RequestId, RequestRoute } from "./requests";

/** The user's answer to one pending request: one of its choices, with what the route asks for besides. */
export interface RequestAnswer extends Choice {
  requestId: RequestId;
  /** Only on the older review routes. */
  rejection?: string;
  permissions?: unknown;
  formData?: unknown;
  permissionScope?: "turn" | "session";
  strictAutoReview?: boolean;
  /** By question id. */
  answers?: Record<string, string | string[]>;
}

/** The JSON-RPC result for an answer. Throws when the server did not offer that answer, or could not read it. */
export function encodeAnswer(route: RequestRoute | undefined, request: PendingRequest, answer: RequestAnswer): unknown {
  if (!route) throw new Error(`request ${request.id} has no protocol route`);
  if (answer.executionPolicyAmendment !== undefined && answer.networkPolicyAmendment !== undefined) {
    throw new Error("approval response contains multiple policy amendments");
  }
  if (answer.mcpPolicyAmendment && !isReviewRoute(route.method)) {
    throw new Error("MCP policy amendments are only valid for legacy review routes");
  }
  if (!isOffered(route, answer)) throw new Error(`request ${request.id} does not offer the requested response`);

  switch (route.method) {
    case "item/commandExecution/requestApproval":
      return { decision: commandDecision(answer) };
    case "item/fileChange/requestApproval":
      return { decision: approvalWord(answer.decision) };
    case "execCommandApproval":
    case "applyPatchApproval":
      return { decision: reviewDecision(answer) };
    case "item/permissions/requestApproval":
      return permissionResult(route.params.permissions, answer);
    case "mcpServer/elicitation/request":
      return elicitationResult(request, answer);
    case "item/tool/requestUserInput":
      return questionResult(request, answer);
    default:
      throw new Error(`unsupported server-request response route ${route.method}`);
  }
}

function isOffered({ method, availableChoices }: RequestRoute, answer: RequestAnswer): boolean {
  const { words, executionAmendment, networkAmendment } = isReviewRoute(method)
    ? REVIEW_VOCABULARY
    : APPROVAL_VOCABULARY;
  // A server that lists no choices offers them all.
  const offersObject = (name: string) => availableChoices?.some((choice) => hasMember(choice, name)) ?? true;
  const offers = (name: string) => offersObject(name) || availableChoices?.includes(name) === true;

  if (answer.executionPolicyAmendment !== undefined) return offersObject(executionAmendment);
  if (answer.networkPolicyAmendment !== undefined) return offersObject(networkAmendment);
  if (answer.mcpPolicyAmendment) return offers(MCP_AMENDMENT);
  return Object.hasOwn(words, answer.decision) && offers(words[answer.decision]);
}

function approvalWord(decision: Decision): string {
  if (!Object.hasOwn(APPROVAL_VOCABULARY.words, decision)) throw new Error("unsupported approval decision");
  return APPROVAL_VOCABULARY.words[decision];
}

/** The choice that adds the answer's rule to a policy, in the route's words; undefined when the answer adds none. */
function amendingDecision(vocabulary: Vocabulary, { executionPolicyAmendment, networkPolicyAmendment }: RequestAnswer) {
  const { executionAmendment, executionRule, networkAmendment, networkRule } = vocabulary;
  if (executionPolicyAmendment !== undefined) {
    return { [executionAmendment]: { [executionRule]: executionPolicyAmendment } };
  }
  if (networkPolicyAmendment !== undefined) return { [networkAmendment]: { [networkRule]: networkPolicyAmendment } };
  return undefined;
}

function commandDecision(answer: RequestAnswer) {
  return amendingDecision(APPROVAL_VOCABULARY, answer) ?? approvalWord(answer.decision);
}

function reviewDecision(answer: RequestAnswer) {
  if (answer.mcpPolicyAmendment) return MCP_AMENDMENT;
  const amended = amendingDecision(REVIEW_VOCABULARY, answer);
  if (amended) return amended;
  const word = REVIEW_VOCABULARY.words[answer.decision];
  return word === "denied" ? { denied: { rejection: answer.rejection ?? "denied by user" } } : word;
}

function permissionResult(requested: unknown, answer: RequestAnswer) {
  const { decision, strictAutoReview } = answer;
  const isLasting = decision === "allow_always" || decision === "reject_always";
  const scope = answer.permissionScope ?? (isLasting ? "session" : "turn");
  if (scope !== "turn" && scope !== "session") throw new Error("permission response scope must be turn or session");
  if (strictAutoReview !== undefined && typeof strictAutoReview !== "boolean") {
    throw new Error("strictAutoReview must be a boolean");
  }
  return withoutAbsent({ permissions: grantedProfile(requested, answer), scope, strictAutoReview });
}

function grantedProfile(requested: unknown, { decision, permissions, formData }: RequestAnswer): unknown {
  const chosen = permissions ?? formData;
  if (chosen !== undefined) {
    if (!isPermissionProfile(chosen)) throw new Error("permission response must contain a valid permission profile");
    return chosen;
  }
  if (!isAllowing(decision) || !isRecord(requested)) return {};
  const profile = Object.fromEntries(Object.entries(requested).filter(([, grant]) => grant !== null));
  if (!isPermissionProfile(profile)) throw new Error("server permission request contains an invalid profile");
  return profile;
}

function elicitationResult(request: PendingRequest, { decision, formData }: RequestAnswer) {
  const isForm = request.type === "input.form";
  if (!isForm && formData !== undefined) throw new Error("MCP tool approval cannot carry form content");
  if (!isAllowing(decision))
    return { action: decision === "cancel" ? "cancel" : "decline", content: null, _meta: null };
  if (isForm && formData === undefined) throw new Error("MCP form acceptance requires form content");
  return { action: "accept", content: formData ?? null, _meta: null };
}

function questionResult(request: PendingRequest, { decision, answers }: RequestAnswer) {
  if (!isAllowing(decision)) throw new Error("user-input requests do not support a decline response");
  if (!isRecord(answers)) throw new Error("user-input response requires answers");

  const asked = request.type === "input.questions" ? request.questions.map(({ id }) => id) : [];
  const unknown = Object.keys(answers).filter((id) => !asked.includes(id));
  if (unknown.length > 0) throw new Error(`user-input response contains unknown answer id(s): ${unknown.join(", ")}`);

  const entries = Object.entries(answers).map(([id, value]) => {
    if (!isText(value) && !isTextList(value))
      throw new Error(`user-input answer ${id} must be a string or string array`);
    return [id, { answers: [value].flat() }];
  });
  return { answers: Object.fromEntries(entries) };
}
