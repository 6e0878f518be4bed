// The only requests that the page sends to the admin server itself: those made before there are tokens.
import { invokeCommand } from "../commands";
import { ignore } from "../error-text";
import { asText, isRecord } from "../json";
import { ADMIN_BASE_URL } from "../settings";
import { readTokens, type Tokens } from "./credentials";

/** The server's refusal of one device too many, with the ticket that lets the user sign another one out. */
export interface DeviceLimit {
  devices: { session_id: string; device_name: string; platform?: string | null; last_seen_at?: string | null }[];
  kick_ticket: string;
  limit: number;
}

export interface AuthAnswer {
  ok: boolean;
  status: number;
  /** The body's `error`, else the HTTP status. */
  error: string;
  tokens?: Tokens;
  deviceLimit?: DeviceLimit;
}

async function post(endpoint: string, request: object): Promise<AuthAnswer> {
  const response = await fetch(`${ADMIN_BASE_URL}/api/v1/auth/${endpoint}`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    credentials: "omit",
    body: JSON.stringify(request),
  });
  const { ok, status } = response;
  const json: unknown = await response.json().catch(ignore);
  const body = isRecord(json) ? json : {};
  const atLimit = status === 409 && body.error === "device_limit_reached" && Array.isArray(body.devices);
  return {
    ok,
    status,
    error: asText(body.error) || `HTTP ${status}`,
    tokens: ok ? readTokens(body) : undefined,
    deviceLimit: atLimit ? (json as DeviceLimit) : undefined,
  };
}

async function readDeviceIdentity(): Promise<object> {
  const identity = await invokeCommand("device_identity").catch(ignore);
  return { device_id: identity?.device_id || undefined, device_name: identity?.device_name || undefined };
}

export function requestMagicLink(email: string): Promise<AuthAnswer> {
  return post("magic-link", { email });
}

export async function requestCodeCheck(email: string, code: string): Promise<AuthAnswer> {
  return post("verify-code", { email, code, ...(await readDeviceIdentity()) });
}

export async function requestExchange(code: string): Promise<AuthAnswer> {
  return post("client-exchange", { code, ...(await readDeviceIdentity()) });
}

export function requestKick(limit: DeviceLimit, sessionId: string): Promise<AuthAnswer> {
  return post("kick-device", { ticket: limit.kick_ticket, revoke_session_id: sessionId });
}
