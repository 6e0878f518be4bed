// The ways of getting tokens from the admin server.
import { t } from "i18next";
import type { TextKey } from "@/translations/language";
import { errorText } from "../error-text";
import { trace } from "../trace";
import { type DeviceLimit, requestCodeCheck, requestExchange, requestKick, requestMagicLink } from "./auth-requests";
import type { Credential } from "./credentials";
import { session, signInWithTokens, signInWithUserId } from "./session";

export async function sendEmailCode(): Promise<void> {
  session.update({ state: "sending", revoked: false, sendError: undefined });
  const sendError = await requestMagicLink(session.get().email).then(
    (answer) => (answer.ok ? undefined : answer.error),
    errorText,
  );
  // A link may have signed the user in while the request was under way.
  if (session.get().state === "sending") session.update({ state: sendError ? "error" : "sent", sendError });
}

const CODE_REFUSALS = new Map<string, CodeRefusal>([
  ["device_blocked", "login.deviceBlocked"],
  ["too_many_attempts", "login.codeLocked"],
]);

export type CodeRefusal = Extract<TextKey, "login.deviceBlocked" | "login.codeLocked" | "login.codeInvalid">;

/** Answers what to tell the user when the server refuses the code. */
export async function verifyEmailCode(code: string): Promise<CodeRefusal | undefined> {
  const { ok, error, tokens, deviceLimit } = await requestCodeCheck(session.get().email, code);
  if (deviceLimit) session.update({ deviceLimit });
  else if (tokens) await signInWithTokens(tokens);
  else if (ok) throw new Error("bad response");
  else return CODE_REFUSALS.get(error) ?? "login.codeInvalid";
  return undefined;
}

export async function kickDevice(limit: DeviceLimit, sessionId: string): Promise<void> {
  const { error, tokens, deviceLimit } = await requestKick(limit, sessionId);
  if (deviceLimit) session.update({ deviceLimit });
  else if (tokens) await signInWithTokens(tokens);
  else throw new Error(error);
}

async function exchangeCode(code: string): Promise<void> {
  const { status, error, tokens, deviceLimit } = await requestExchange(code);
  if (deviceLimit) return session.update({ deviceLimit });
  if (status === 403 && error === "device_blocked") return trace(t("login.deviceBlocked"));
  if (!tokens) return trace(`client-exchange failed: ${error}`);
  await signInWithTokens(tokens);
  trace("tokens obtained via client-exchange");
}

export function signInWith(credential: Credential): Promise<void> {
  switch (credential.kind) {
    case "tokens":
      return signInWithTokens(credential.tokens);
    case "code":
      return exchangeCode(credential.code);
    case "uuid":
      return signInWithUserId(credential.id);
  }
}
