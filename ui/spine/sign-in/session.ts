import { invokeCommand, invokeWithResult } from "../commands";
import { errorText, ignore } from "../error-text";
import { subscribe } from "../events";
import { callHost } from "../host";
import type { WorkspaceList } from "../records";
import { ADMIN_BASE_URL } from "../settings";
import { createStore } from "../store";
import { trace } from "../trace";
import { listWorkspaces, preferredWorkspaceId, storeActiveWorkspace, uniqueWorkspaces } from "../workspaces";
import type { DeviceLimit } from "./auth-requests";
import type { Tokens } from "./credentials";

interface Session {
  state: "loading" | "browserAuth" | "input" | "sending" | "sent" | "error" | "workspaceSelect" | "loggedIn";
  email: string;
  /** Why the last e-mail could not be sent. */
  sendError?: string;
  /** Why the browser could not be opened. */
  browserError?: string;
  /** The server ended the last sign-in. */
  revoked?: boolean;
  /** The stored sign-in could not be read. */
  checkFailed?: boolean;
  /** What there is to choose from, in the state "workspaceSelect". */
  workspaces?: WorkspaceList;
  deviceLimit?: DeviceLimit;
  /** How writing Codex's configuration after the sign-in went. */
  applyOutcome?: "applied" | "failed";
}

/** Where the user stands on the way in. It never holds a token: those go straight to the credential store. */
export const session = createStore<Session>({ state: "loading", email: "" });

const NOTHING_HELD = { workspaces: undefined, deviceLimit: undefined, applyOutcome: undefined };

let runningCheck = Promise.resolve();
let browserWasOffered = false;
let revocations = 0;

export async function openBrowserSignIn(): Promise<void> {
  session.update({ state: "browserAuth", browserError: undefined });
  try {
    await callHost("opener|open_url", { url: `${ADMIN_BASE_URL}/api/v1/auth/authorize?host=login` });
  } catch (failure) {
    trace(`openBrowserAuth failed: ${errorText(failure)}`);
    session.update({ browserError: errorText(failure) });
  }
}

function acceptLoginStatus(user: string | null): void {
  session.update({ state: user ? "loggedIn" : "browserAuth" });
  if (user || browserWasOffered) return;
  browserWasOffered = true;
  void openBrowserSignIn();
}

export function checkLoginStatus(): Promise<void> {
  session.update({ state: "loading", checkFailed: false });
  runningCheck = invokeWithResult("get_logged_in_user").then(acceptLoginStatus, (failure) => {
    trace(`login status check failed: ${errorText(failure)}`);
    session.update({ state: "browserAuth", checkFailed: true });
  });
  return runningCheck;
}

/** Waits for a check that is under way, because until it answers nobody knows. */
export async function isSignedIn(): Promise<boolean> {
  await runningCheck;
  const { state } = session.get();
  return state === "loggedIn" || state === "workspaceSelect";
}

function enterShell(): void {
  session.update({ ...NOTHING_HELD, state: "loggedIn" });
}

/** Stores the workspace to use, or answers the list when the user has to choose. */
async function discoverWorkspace(): Promise<WorkspaceList | undefined> {
  const list = await listWorkspaces();
  if (uniqueWorkspaces(list).length > 1 && !list.workspace_pick_remembered) return list;
  const id = preferredWorkspaceId(list);
  if (id) await storeActiveWorkspace(id);
  return undefined;
}

async function finishSignIn(): Promise<void> {
  const revocationsBefore = revocations;
  await storeActiveWorkspace(null).catch(ignore);
  const workspaces = await discoverWorkspace().catch((failure) => {
    trace(`workspace discovery failed: ${errorText(failure)}`);
    return undefined;
  });
  // The server refused the new tokens, and the program has already thrown them away.
  if (revocations !== revocationsBefore) return;
  if (workspaces) session.update({ ...NOTHING_HELD, state: "workspaceSelect", workspaces });
  else enterShell();
}

export async function signInWithTokens(tokens: Tokens): Promise<void> {
  await invokeCommand("save_tokens", tokens);
  await finishSignIn();
}

export async function signInWithUserId(id: string): Promise<void> {
  await invokeCommand("keychain_set", { key: "user_id", value: id });
  enterShell();
}

export async function enterWorkspace(workspaceId: string, remember: boolean): Promise<void> {
  await invokeCommand("select_workspace", { adminUrl: ADMIN_BASE_URL, workspaceId, remember });
  await storeActiveWorkspace(workspaceId);
  enterShell();
}

/** Signs out. Codex's configuration and the chosen workspace stay. */
export async function runLogoutCleanup(): Promise<void> {
  const traceFailure = (step: string) => (failure: unknown) =>
    trace(`logout cleanup failed (${step}): ${errorText(failure)}`);

  for (const command of ["relay_stop", "bridge_stop"] as const) {
    await invokeCommand(command).catch(traceFailure(command));
  }
  for (const key of ["access_token", "refresh_token", "user_id"] as const) {
    await invokeCommand("keychain_delete", { key }).catch(traceFailure(`keychain_delete:${key}`));
  }
  session.update({ ...NOTHING_HELD, state: "input", email: "" });
}

export function watchRevocation(): void {
  subscribe("session-revoked", () => {
    revocations++;
    trace("session-revoked event → bouncing to login");
    invokeCommand("relay_stop").catch(ignore);
    invokeCommand("bridge_stop").catch(ignore);
    session.update({ ...NOTHING_HELD, state: "browserAuth", revoked: true });
  });
}
