import { expect, test } from "vitest";
import type { WorkspaceList } from "./records";
import { preferredWorkspaceId, uniqueWorkspaces } from "./workspaces";

function listOf(ids: string[], rest: Partial<WorkspaceList> = {}): WorkspaceList {
  const workspaces = ids.map((id) => ({ id, name: id, type: "team", role: "member", is_active: id === "flagged" }));
  return { workspaces, active_workspace_id: null, last_workspace_id: null, workspace_pick_remembered: false, ...rest };
}

test("a workspace that is listed twice counts once", () => {
  expect(uniqueWorkspaces(listOf(["a", "b", "a"])).map(({ id }) => id)).toEqual(["a", "b"]);
});

test.each([
  ["the last one", listOf(["a", "b"], { last_workspace_id: "b", active_workspace_id: "a" }), "b"],
  [
    "the active one when the last is gone",
    listOf(["a", "b"], { last_workspace_id: "x", active_workspace_id: "b" }),
    "b",
  ],
  ["the one marked active", listOf(["a", "flagged"], { active_workspace_id: "x" }), "flagged"],
  ["the first", listOf(["a", "b"]), "a"],
  ["none of an empty list", listOf([], { last_workspace_id: "x" }), undefined],
])("sign-in prefers %s", (_name, list, id) => {
  expect(preferredWorkspaceId(list)).toBe(id);
});
