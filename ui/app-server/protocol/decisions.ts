import { isRecord } from "@/spine/json";
import { isText } from "../json";

export type Decision = "allow_once" | "allow_always" | "reject_once" | "reject_always" | "cancel";

/** The server's words for the user's decisions. */
export interface Vocabulary {
  words: Record<Decision, string>;
  /** The members that name the choices which also amend a policy. */
  executionAmendment: string;
  networkAmendment: string;
}

export const APPROVAL_VOCABULARY: Vocabulary = {
  words: {
    allow_once: "accept",
    allow_always: "acceptForSession",
    reject_once: "decline",
    reject_always: "decline",
    cancel: "cancel",
  },
  executionAmendment: "acceptWithExecpolicyAmendment",
  networkAmendment: "applyNetworkPolicyAmendment",
};

/** Spoken on the server's two older review routes. */
export const REVIEW_VOCABULARY: Vocabulary = {
  words: {
    allow_once: "approved",
    allow_always: "approved_for_session",
    reject_once: "denied",
    reject_always: "denied",
    cancel: "abort",
  },
  executionAmendment: "approved_execpolicy_amendment",
  networkAmendment: "network_policy_amendment",
};

export const MCP_AMENDMENT = "approved_mcp_policy_amendment";

const VOCABULARIES = [APPROVAL_VOCABULARY, REVIEW_VOCABULARY];
const OFFERABLE: Decision[] = ["allow_once", "allow_always", "reject_once", "cancel"];

/** The older routes know conversations and calls, but no turns. */
export function isReviewRoute(method: string): boolean {
  return method === "execCommandApproval" || method === "applyPatchApproval";
}

export function isAllowing(decision: Decision): boolean {
  return decision === "allow_once" || decision === "allow_always";
}

/** A choice is a word, or an object whose member carries the choice's particulars. */
export function hasMember(choice: unknown, name: string): boolean {
  return isRecord(choice) && Object.hasOwn(choice, name);
}

/** The decisions that the server's choices stand for, in their order; null when we know none of them. */
export function decisionsOf(choices: unknown[] | null): Decision[] | null {
  const decisions = (choices ?? []).flatMap((choice) => decisionOf(choice) ?? []);
  return decisions.length > 0 ? decisions : null;
}

function decisionOf(choice: unknown): Decision | undefined {
  if (choice === MCP_AMENDMENT) return "allow_once";
  if (isText(choice)) return OFFERABLE.find((decision) => VOCABULARIES.some(({ words }) => words[decision] === choice));
  if (hasMember(choice, "denied")) return "reject_once";
  const amends = VOCABULARIES.some(
    ({ executionAmendment, networkAmendment }) =>
      hasMember(choice, executionAmendment) || hasMember(choice, networkAmendment),
  );
  return amends ? "allow_once" : undefined;
}
