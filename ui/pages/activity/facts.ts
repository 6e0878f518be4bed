// What the list, the detail view and the issue report say about an event.
import type { TFunction } from "i18next";
import type { ActivityEvent } from "@/spine/records";
import type { activity } from "@/translations/sections";

type Label = Extract<keyof typeof activity.detail, `field${string}`>;

/** A fact whose value is empty is left out. */
export type Fact = [label: Label, value: string];

const KIND_LABELS = new Map<string, keyof typeof activity.kind>([
  ["llm.message", "llmMessage"],
  ["llm.error", "llmError"],
  ["client.error", "clientError"],
  ["model.test", "modelTest"],
  ["config.sync", "configSync"],
  ["plugin.enable", "pluginEnable"],
  ["skill.download", "skillDownload"],
]);

export function kindLabel(kind: string, t: TFunction): string {
  const label = KIND_LABELS.get(kind);
  return label ? t(`activity.kind.${label}`) : kind;
}

/** The second line of the event's row in the list; empty for most kinds. */
export function detailLine(event: ActivityEvent): string {
  const line = (...names: string[]) => names.flatMap((name) => payloadField(event, name) || []).join(" · ");
  switch (event.type) {
    case "llm.message":
      return line("model", "provider", "cwd");
    case "llm.error":
      return line("failure_stage", "provider", "http_status");
    case "model.test":
      return line("model");
    case "config.sync":
      return line("base_url") || line("source");
    case "plugin.enable":
      return line("plugin");
    case "skill.download":
      return line("source");
    default:
      return "";
  }
}

/** The rows of the detail view, from top to bottom. */
export function detailFacts(event: ActivityEvent, t: TFunction): Fact[] {
  const { field, isModelCall, model, conversation, correlation, requestId, route, attempt, outcome } = factsOf(
    event,
    t,
  );
  return withoutEmpty([
    ["fieldTime", event.ts],
    ...model,
    conversation,
    ...(isModelCall ? [correlation, requestId, ...route, attempt, ...outcome] : []),
    ["fieldCwd", field("cwd")],
    ["fieldSource", field("source")],
    ["fieldError", event.error ?? ""],
  ]);
}

/** The lines about the event with which an issue report begins. */
export function reportLines(event: ActivityEvent, version: string, t: TFunction): string[] {
  const { field, isModelCall, model, conversation, correlation, requestId, route, attempt, outcome } = factsOf(
    event,
    t,
  );
  const facts = withoutEmpty([
    ["fieldType", event.type],
    ["fieldStatus", event.status],
    ["fieldTime", event.ts],
    conversation,
    correlation,
    ["fieldRequestId", requestId[1] || "-"],
    ["fieldRequestIdReason", field("gateway_request_id_reason")],
    ...model,
    ...(isModelCall ? [attempt] : []),
    ...[...route, ...outcome].filter(([, value]) => value !== "null"),
    ["fieldError", event.error ?? ""],
    ["fieldClientVersion", `tarvel v${version || "?"}`],
  ]);
  const lines = facts.map(([label, value]) => `${t(`activity.detail.${label}`)}: ${value}`);
  return [t("activity.detail.emailDiagHeader"), ...lines];
}

/** The facts that both have, each in its own order. */
function factsOf(event: ActivityEvent, t: TFunction) {
  const field = (name: string) => payloadField(event, name);
  const fact = (label: Label, value: string): Fact => [label, value];

  const conversationId = field("conversation_id") || field("session_id") || t("activity.detail.metadataUnavailable");
  const noRequestId =
    field("gateway_request_id_state") === "unavailable" ? t("activity.detail.requestIdUnavailable") : "";
  const knowsAttempt = field("attempt_state") === "explicit_in_local_error" && !["", "null"].includes(field("attempt"));
  return {
    field,
    isModelCall: event.type === "llm.message" || event.type === "llm.error",
    model: [fact("fieldModel", field("model")), fact("fieldEffort", field("reasoning_effort"))],
    conversation: fact("fieldConversation", conversationId),
    correlation: fact("fieldCorrelation", field("correlation_id") || conversationId),
    requestId: fact("fieldRequestId", field("gateway_request_id") || noRequestId),
    route: [fact("fieldProvider", field("provider")), fact("fieldEndpoint", field("endpoint"))],
    attempt: fact("fieldAttempt", knowsAttempt ? field("attempt") : t("activity.detail.attemptUnavailable")),
    outcome: [
      fact("fieldFailureStage", field("failure_stage")),
      fact("fieldFailureReason", field("failure_reason")),
      fact("fieldHttpStatus", field("http_status")),
      fact("fieldStartedAt", field("started_at")),
      fact("fieldCompletedAt", field("completed_at")),
      fact("fieldDuration", field("duration_ms")),
      fact("fieldDiagnosticOrigin", field("diagnostic_origin")),
      fact("fieldConfigSource", field("config_source")),
    ],
  };
}

function payloadField({ payload }: ActivityEvent, name: string): string {
  const value = payload?.[name];
  return ["string", "number", "boolean"].includes(typeof value) ? String(value) : "";
}

function withoutEmpty(facts: Fact[]): Fact[] {
  return facts.filter(([, value]) => value !== "");
}
