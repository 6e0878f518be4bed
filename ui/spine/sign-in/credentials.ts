import { asText, isRecord, parseJson } from "../json";

export interface Tokens {
  access: string;
  refresh: string;
}

/** What a link or a pasted text can sign a person in with. */
export type Credential =
  { kind: "tokens"; tokens: Tokens } | { kind: "code"; code: string } | { kind: "uuid"; id: string };

export function readTokens(value: unknown): Tokens | undefined {
  if (!isRecord(value)) return undefined;
  const [access, refresh] = [asText(value.access), asText(value.refresh)];
  return access && refresh ? { access, refresh } : undefined;
}

/** Not `URLSearchParams`: names match in any case, and a "+" in a token is not a blank. */
function parameter(url: string, name: string): string | undefined {
  const value = url.match(new RegExp(`[?&]${name}=([^&]+)`, "i"))?.[1];
  return value && decodeURIComponent(value);
}

/** Throws when a value is not properly percent-encoded. */
export function parseSignInLink(url: string): Credential | undefined {
  const tokens = readTokens({ access: parameter(url, "access"), refresh: parameter(url, "refresh") });
  if (tokens) return { kind: "tokens", tokens };
  const code = parameter(url, "code");
  if (code) return { kind: "code", code };
  const id = url.match(/[?&](?:token|user_id)=([0-9a-f-]{36})/i)?.[1];
  return id ? { kind: "uuid", id } : undefined;
}

export function redactLink(url: string): string {
  return url.replace(/([?&#](?:access|refresh|code|token)=)[^&]+/gi, "$1<redacted>");
}

function decodeBase64Url(text: string): string | undefined {
  try {
    return atob(text.replaceAll("-", "+").replaceAll("_", "/"));
  } catch {
    return undefined;
  }
}

export function parsePastedLogin(pasted: string): Credential | undefined {
  const text = pasted.trim();
  const tokens = readTokens(parseJson(decodeBase64Url(text)));
  if (tokens) return { kind: "tokens", tokens };
  return /^[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}$/i.test(text) ? { kind: "uuid", id: text } : undefined;
}
