import { randomUUID } from "node:crypto";
import { bearerToken, type Handler, type Reply, type Request, refusal } from "./route";
import type { CompanyState, Device, Session, Tokens } from "./state";

function newTokens(state: CompanyState): Tokens {
  return state.scriptedTokens.shift() ?? { access: `access-${randomUUID()}`, refresh: `refresh-${randomUUID()}` };
}

/** Signs `email` in, without asking about the device limit. */
export function openSession(state: CompanyState, email: string, device?: Device): Tokens {
  const tokens = newTokens(state);
  const lastSeenAt = new Date().toISOString();
  state.sessions.push({ ...tokens, id: randomUUID(), email, device, lastSeenAt, accessExpired: false });
  return tokens;
}

/** Replaces both tokens, so that a refresh token works only once. */
export function rotateTokens(state: CompanyState, session: Session): Tokens {
  const tokens = newTokens(state);
  Object.assign(session, tokens, { accessExpired: false, lastSeenAt: new Date().toISOString() });
  return tokens;
}

export function sessionOf(state: CompanyState, accessToken: string | undefined): Session | undefined {
  return state.sessions.find((session) => session.access === accessToken && !session.accessExpired);
}

/** Answers 401 to a request without a live access token. */
export function signedIn(handler: (request: Request, state: CompanyState, session: Session) => Reply): Handler {
  return (request, state) => {
    const session = sessionOf(state, bearerToken(request));
    return session ? handler(request, state, session) : refusal(401, "unauthorized");
  };
}
