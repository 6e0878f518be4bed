import { randomUUID } from "node:crypto";
import { json, type Reply, type Request, type Routes, refusal } from "./route";
import { signedIn } from "./sessions";
import type { CompanyState } from "./state";

/** Stamps are compared as texts, so each must be later than the last, even within one millisecond. */
function stampAfter(previous: string): string {
  return new Date(Math.max(Date.now(), (Date.parse(previous) || 0) + 1)).toISOString();
}

function preferences({ method, json: { prefs } }: Request, state: CompanyState): Reply {
  if (state.activeWorkspace.plan === "basic") return refusal(403, "plan_required");
  if (method === "PUT") {
    if (typeof prefs !== "object" || prefs === null) return refusal(400, "invalid_prefs");
    state.preferences = { prefs: { ...prefs }, updatedAt: stampAfter(state.preferences.updatedAt) };
  }
  return json(state.preferences);
}

function judgeVersion({ json: { version } }: Request, { minVersion }: CompanyState): Reply {
  const forceUpdate = minVersion !== null && String(version).localeCompare(minVersion, "en", { numeric: true }) < 0;
  return json({ forceUpdate, minVersion });
}

export const memberRoutes: Routes = {
  "GET /api/v1/me/prefs": signedIn(preferences),
  "PUT /api/v1/me/prefs": signedIn(preferences),
  "GET /api/v1/me/usage": signedIn((_request, state) => json(state.usage)),
  "GET /api/v1/me/feedback-token": signedIn(() => json({ ssoToken: `sso-${randomUUID()}` })),
  "POST /api/v1/me/console-auth-code": signedIn((request) => json({ url: request.origin + request.json.next })),
  "POST /api/v1/me/version": signedIn(judgeVersion),
  "POST /api/v1/me/error": signedIn(() => json({ ok: true })),
};
