import { isRecord } from "@/spine/json";
import { isText, jsonSafeCopy } from "../json";

export type Decision = "allow_once" | "allow_always" | "reject_once" | "reject_always" | "cancel";

/** The server's words for the user's decisions. */
export interface Vocabulary {
  words: Record<Decision, string>;
  /** The members that name the choices which also amend a policy, and the members inside them that hold the rule. */
  executionAmendment: string;
  executionRule: string;
  networkAmendment: string;
  networkRule: string;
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
  executionRule: "execpolicy_amendment",
  networkAmendment: "applyNetworkPolicyAmendment",
  networkRule: "network_policy_amendment",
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
  executionRule: "proposed_execpolicy_amendment",
  networkAmendment: "network_policy_amendment",
  networkRule: "network_policy_amendment",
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

/** A choice that the server offers, as the members of the answer that picks it. */
export interface Choice {
  decision: Decision;
  /** The rule that the choice adds to the execution or network policy, as the server proposed it. */
  executionPolicyAmendment?: unknown;
  networkPolicyAmendment?: unknown;
  /** Only on the older review routes. */
  mcpPolicyAmendment?: boolean;
}

/** The server's choices, each as itself and in their order; null when we know none of them. */
export function choicesOf(choices: unknown[] | null): Choice[] | null {
  const known = (choices ?? []).flatMap((choice) => choiceOf(choice) ?? []);
  return known.length > 0 ? known : null;
}

function choiceOf(choice: unknown): Choice | undefined {
  if (choice === MCP_AMENDMENT) return { decision: "allow_once", mcpPolicyAmendment: true };
  if (isText(choice)) {
    const decision = OFFERABLE.find((offered) => VOCABULARIES.some(({ words }) => words[offered] === choice));
    return decision && { decision };
  }
  if (hasMember(choice, "denied")) return { decision: "reject_once" };
  for (const { executionAmendment, executionRule, networkAmendment, networkRule } of VOCABULARIES) {
    const execution = ruleOf(choice, executionAmendment, executionRule);
    if (execution !== undefined) return { decision: "allow_once", executionPolicyAmendment: execution };
    const network = ruleOf(choice, networkAmendment, networkRule);
    if (network !== undefined) return { decision: "allow_once", networkPolicyAmendment: network };
  }
  return undefined;
}

/** The rule that a choice named `amendment` proposes; null when it holds none, nothing for another choice. */
function ruleOf(choice: unknown, amendment: string, rule: string): unknown {
  if (!isRecord(choice) || !hasMember(choice, amendment)) return undefined;
  const particulars = choice[amendment];
  return isRecord(particulars) && hasMember(particulars, rule) ? jsonSafeCopy(particulars[rule]) : null;
}
