import { asText, isRecord, parseJson } from "../json";
import type { WorkspaceList } from "../records";
import { isOrganization } from "../workspaces";
import type { AppData } from "./app-data";
import { modelNamed } from "./catalog";

/** The admin server's profile, as far as the page reads it. The program passes it on unchecked. */
export interface Profile {
  email?: unknown;
  workspace?: Record<string, unknown> | null;
  workspace_plan?: unknown;
  plan?: unknown;
  models?: unknown;
  billing?: Record<string, unknown> | null;
}

export type Plan = "basic" | "pro" | "team";

export function parseProfile(text: string | undefined): Profile | undefined {
  const profile = parseJson(text);
  return isRecord(profile) ? profile : undefined;
}

export function normalizePlan(value: unknown): Plan | undefined {
  const plan = asText(value)?.trim().toLowerCase();
  if (plan === "enterprise") return "team";
  return plan === "basic" || plan === "pro" || plan === "team" ? plan : undefined;
}

export function tierOf(profile: Profile): string {
  const workspacePlan = normalizePlan(profile.workspace_plan ?? profile.billing?.workspace_plan);
  if (workspacePlan) return workspacePlan;
  if (isOrganization(asText(profile.workspace?.kind) ?? "")) return "team";
  // A seat in some team says nothing about the personal workspace that is active.
  return normalizePlan(profile.plan) === "team" ? "" : (asText(profile.plan) ?? "");
}

export function roleIn(list: WorkspaceList | undefined, profile: Profile): string | null {
  const id = profile.workspace?.id;
  return list?.workspaces.find((entry) => (id ? entry.id === id : entry.is_active))?.role ?? null;
}

function accountOf(profile: Profile): AppData["account"] | undefined {
  const email = asText(profile.email);
  return email ? { name: email.split("@")[0] ?? "", email, tier: tierOf(profile) } : undefined;
}

function workspaceOf({ workspace, billing }: Profile, old: AppData["workspace"]): AppData["workspace"] {
  if (!workspace) return old;
  return {
    id: asText(workspace.id) ?? old.id,
    name: asText(workspace.name) ?? old.name,
    kind: asText(workspace.kind) ?? old.kind,
    role: old.role,
    poolStatus: asText(billing?.pool_status) ?? null,
    poolIsOwner: billing?.pool_is_owner === true,
    poolOwnerEmail: asText(billing?.pool_owner_email) ?? null,
  };
}

function usageOf({ billing }: Profile): AppData["usage"] | undefined {
  if (!billing) return undefined;
  const dollars = (micros: unknown) => (Number(micros) || 0) / 1_000_000;
  return {
    used: dollars(billing.subscription_used_micros),
    quota: dollars(billing.subscription_quota_micros),
    balance: dollars(billing.balance_micros),
  };
}

/** Whatever the profile leaves out keeps its value. */
export function mergeProfile(data: AppData, profile: Profile, role: string | null): AppData {
  const names = Array.isArray(profile.models) ? profile.models.filter((name) => typeof name === "string") : undefined;
  return {
    ...data,
    account: accountOf(profile) ?? data.account,
    workspace: { ...workspaceOf(profile, data.workspace), role },
    models: names?.map(modelNamed) ?? data.models,
    modelsStatus: names || data.models.length > 0 ? "ready" : "error",
    usage: usageOf(profile) ?? data.usage,
  };
}
