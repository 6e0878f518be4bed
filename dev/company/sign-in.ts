import { randomBytes, randomUUID } from "node:crypto";
import { type Handler, json, type Reply, type Request, type Routes, refusal } from "./route";
import { openSession, rotateTokens } from "./sessions";
import type { CompanyState, Device, MailedCode } from "./state";

const maxWrongAttempts = 5;

function deviceOf({ json: { device_id, device_name } }: Request): Device | undefined {
  return typeof device_id === "string" ? { id: device_id, name: String(device_name ?? "") } : undefined;
}

/** The last step of every sign-in: tokens, unless the device is blocked or one too many. */
function admit(state: CompanyState, email: string, device?: Device): Reply {
  if (!device) return json(openSession(state, email));
  if (state.blockedDeviceIds.includes(device.id)) return refusal(403, "device_blocked");

  state.sessions = state.sessions.filter((session) => session.device?.id !== device.id);
  const others = state.sessions.filter((session) => session.email === email && session.device);
  if (others.length < state.deviceLimit) return json(openSession(state, email, device));

  const ticket = randomUUID();
  state.kickTickets.set(ticket, { email, device });
  const devices = others.map((session) => ({
    session_id: session.id,
    device_name: session.device?.name,
    platform: "windows",
    last_seen_at: session.lastSeenAt,
  }));
  return json({ error: "device_limit_reached", devices, kick_ticket: ticket, limit: state.deviceLimit }, 409);
}

function mailCode(deliver?: (mail: MailedCode) => void): Handler {
  return ({ json: { email } }, state) => {
    if (typeof email !== "string" || !email.includes("@")) return refusal(400, "invalid_email");
    const mail = { email, code: randomBytes(2).toString("hex").toUpperCase(), wrongAttempts: 0 };
    state.mailedCodes = [...state.mailedCodes.filter((earlier) => earlier.email !== email), mail];
    deliver?.(mail);
    return json({ ok: true });
  };
}

const verifyCode: Handler = (request, state) => {
  const mail = state.mailedCodes.find(({ email }) => email === request.json.email);
  if (!mail) return refusal(400, "invalid_code");
  if (mail.wrongAttempts >= maxWrongAttempts) return refusal(429, "too_many_attempts");
  if (mail.code !== request.json.code) {
    mail.wrongAttempts++;
    return refusal(400, "invalid_code");
  }
  state.mailedCodes = state.mailedCodes.filter((other) => other !== mail);
  return admit(state, mail.email, deviceOf(request));
};

const exchangeCode: Handler = (request, state) => {
  const code = String(request.json.code);
  const email = state.exchangeCodes.get(code);
  state.exchangeCodes.delete(code);
  return email ? admit(state, email, deviceOf(request)) : refusal(400, "invalid_code");
};

const kickDevice: Handler = (request, state) => {
  const ticket = String(request.json.ticket);
  const waiting = state.kickTickets.get(ticket);
  if (!waiting) return refusal(400, "invalid_ticket");
  state.kickTickets.delete(ticket);
  state.sessions = state.sessions.filter((session) => session.id !== request.json.revoke_session_id);
  return admit(state, waiting.email, waiting.device);
};

const refresh: Handler = (request, state) => {
  const session = state.sessions.find((candidate) => candidate.refresh === request.json.refresh);
  return session ? json(rotateTokens(state, session)) : refusal(401, "session_revoked");
};

export function signInRoutes(deliverMail?: (mail: MailedCode) => void): Routes {
  return {
    "POST /api/v1/auth/magic-link": mailCode(deliverMail),
    "POST /api/v1/auth/verify-code": verifyCode,
    "POST /api/v1/auth/client-exchange": exchangeCode,
    "POST /api/v1/auth/kick-device": kickDevice,
    "POST /api/v1/auth/refresh": refresh,
  };
}
