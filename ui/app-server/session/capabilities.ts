import { isRecord } from "@/spine/json";
import type { AppServerClient } from "../client";
import { CodexRpcError } from "../errors";
import { isText, isTextList } from "../json";
import { METHOD_NOT_FOUND } from "../protocol/lines";

export type Support = { level: "native" | "unsupported" } | { level: "degraded"; fallback: string };

export interface CapabilityDescriptor {
  version: 1;
  capabilities: Record<string, Support>;
}

const ALWAYS_NATIVE = [
  "message.delta",
  "message.committed",
  "thought.delta",
  "tool.started",
  "tool.updated",
  "tool.output.delta",
  "tool.completed",
  "plan.updated",
  "turn.diff",
  "usage.updated",
  "status.changed",
  "warning",
  "approval.exec",
  "approval.fileChange",
  "approval.applyPatch",
  "approval.permissions",
  "approval.mcpTool",
  "input.form",
  "input.questions",
  "session.steer",
  "session.list",
  "session.load",
  "session.fork",
  "session.rollback",
];
const HOOKS = ["hook.started", "hook.completed", "hooks.list"];

const PROBE_TIMEOUT_MS = 10_000;
const UNKNOWN: Support = {
  level: "degraded",
  fallback: "hooks/list could not be queried; hook support is best effort",
};
const TROUBLED: Support = { level: "degraded", fallback: "configured hooks reported warnings or errors" };

export function describeCapabilities(hookSupport: Support): CapabilityDescriptor {
  const entries = [
    ...ALWAYS_NATIVE.map((name) => [name, { level: "native" }]),
    ...HOOKS.map((name) => [name, { ...hookSupport }]),
  ];
  return { version: 1, capabilities: Object.fromEntries(entries) };
}

/** Asks the server how well its hooks work. Never fails. */
export async function probeHookSupport(client: AppServerClient): Promise<Support> {
  try {
    const { data } = await client.request<{ data: unknown }>("hooks/list", {}, PROBE_TIMEOUT_MS);
    if (!Array.isArray(data) || !data.every(isHookListEntry)) return UNKNOWN;
    return data.some(({ warnings, errors }) => warnings.length + errors.length > 0) ? TROUBLED : { level: "native" };
  } catch (error) {
    const code = error instanceof CodexRpcError ? error.code : undefined;
    return code === METHOD_NOT_FOUND || code === "METHOD_NOT_FOUND" ? { level: "unsupported" } : UNKNOWN;
  }
}

function isHookListEntry(entry: unknown): entry is { warnings: string[]; errors: unknown[] } {
  return (
    isRecord(entry) &&
    isText(entry.cwd) &&
    Array.isArray(entry.hooks) &&
    isTextList(entry.warnings) &&
    Array.isArray(entry.errors)
  );
}
