import { type ErrorKind, errorText, hasKind } from "@/spine/error-text";

/** The phone's page pairs itself when it is opened by this link. */
export function pairingLink(url: string, code: string): string {
  return `${url.replace(/\/+$/, "")}/?code=${encodeURIComponent(code)}`;
}

export interface StartFailure {
  text: string;
  /** Trying again is of no use until a Codex from outside the Store is installed. */
  needsStandalone: boolean;
}

const CODEX_UNREACHABLE: ErrorKind[] = ["msix", "no_codex", "timeout"];

/** Takes apart a failure of `bridge_start`. One about Codex names its kind, and its text begins with that name. */
export function readStartFailure(failure: unknown): StartFailure {
  const text = errorText(failure);
  const kind = CODEX_UNREACHABLE.find((candidate) => hasKind(failure, candidate));
  const named = kind && text.startsWith(`${kind}:`);
  return {
    text: named ? text.slice(kind.length + 1).trimStart() : text,
    needsStandalone: kind === "msix" || kind === "no_codex",
  };
}
