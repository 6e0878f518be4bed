import { gatewayPath } from "./addresses";
import { type Handler, json, type Request, type Routes, refusal } from "./route";
import { signedIn } from "./sessions";
import type { Session, Workspace } from "./state";

/** Answers for the workspace that the query names, or else for the active one. */
function forWorkspace(describe: (workspace: Workspace, request: Request, session: Session) => object): Handler {
  return signedIn((request, state, session) => {
    const id = request.query.workspace ?? state.activeWorkspace.id;
    const workspace = state.memberOf.find((candidate) => candidate.id === id);
    return workspace ? json(describe(workspace, request, session)) : refusal(403, "not_a_member");
  });
}

export const workspaceRoutes: Routes = {
  "GET /api/v1/me": forWorkspace(({ id, name, type, role, plan, models, billing }, _request, session) => ({
    email: session.email,
    plan,
    workspace_plan: plan,
    workspace: { id, name, kind: type, role },
    models,
    billing,
  })),

  "GET /api/v1/me/config": forWorkspace((workspace, request) => ({
    token: workspace.gatewayToken,
    base_url: workspace.gatewayUrl ?? request.origin + gatewayPath,
    models: workspace.models,
    workspace_id: workspace.id,
    workspace_plan: workspace.plan,
    supported_reasoning_levels: workspace.reasoningLevels,
    default_reasoning_effort: workspace.defaultEfforts,
  })),

  "GET /api/v1/me/policy": forWorkspace(({ id, type, policy }) => ({ workspace_id: id, workspace_type: type, policy })),

  "GET /api/v1/me/workspaces": signedIn((_request, { memberOf, activeWorkspace, pickRemembered }) =>
    json({
      active_workspace_id: activeWorkspace.id,
      last_workspace_id: pickRemembered ? activeWorkspace.id : null,
      workspace_pick_remembered: pickRemembered,
      workspaces: memberOf.map(({ id, name, type, role }) => ({
        id,
        name,
        type,
        role,
        is_active: id === activeWorkspace.id,
      })),
    }),
  ),

  "POST /api/v1/me/workspace/select": signedIn((request, state) => {
    const workspace = state.memberOf.find(({ id }) => id === request.json.workspaceId);
    if (!workspace) return refusal(403, "not_a_member");
    state.activeWorkspace = workspace;
    state.pickRemembered = request.json.remember === true;
    return json({ ok: true });
  }),
};
