import { invokeCommand, invokeWithResult } from "./commands";
import type { WorkspaceItem, WorkspaceList } from "./records";
import { ADMIN_BASE_URL } from "./settings";

export function listWorkspaces(): Promise<WorkspaceList> {
  return invokeWithResult("list_workspaces", { adminUrl: ADMIN_BASE_URL });
}

export function readActiveWorkspace(): Promise<string | null> {
  return invokeCommand("keychain_get", { key: "active_workspace" });
}

/** Null forgets the choice. */
export async function storeActiveWorkspace(id: string | null): Promise<void> {
  if (id) await invokeCommand("keychain_set", { key: "active_workspace", value: id });
  else await invokeCommand("keychain_delete", { key: "active_workspace" });
}

/** The first entry of each id. */
export function uniqueWorkspaces({ workspaces }: WorkspaceList): WorkspaceItem[] {
  return workspaces.filter((entry, index) => workspaces.findIndex(({ id }) => id === entry.id) === index);
}

/** The first of the wishes that the list holds, else the workspace that the server has active. */
export function firstListedId(list: WorkspaceList, ...wishes: (string | null)[]): string | undefined {
  const entries = uniqueWorkspaces(list);
  const candidates = [...wishes, list.active_workspace_id, entries.find((entry) => entry.is_active)?.id];
  return candidates.find((id): id is string => !!id && entries.some((entry) => entry.id === id));
}

export function preferredWorkspaceId(list: WorkspaceList): string | undefined {
  return firstListedId(list, list.last_workspace_id) ?? (list.workspaces[0]?.id || undefined);
}

/** Whether a workspace of this kind spends an organisation's quota. */
export function isOrganization(kind: string): boolean {
  return ["team", "enterprise"].includes(kind.toLowerCase());
}
