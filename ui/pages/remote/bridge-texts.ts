/** The phone's page pairs itself when it is opened by this link. */
export function pairingLink(url: string, code: string): string {
  return `${url.replace(/\/+$/, "")}/?code=${encodeURIComponent(code)}`;
}

export interface StartFailure {
  text: string;
  /** Trying again is of no use until a Codex from outside the Store is installed. */
  needsStandalone: boolean;
}

/** Takes apart an error of `bridge_start`, which may begin with a word for its reason. */
export function readStartFailure(error: string): StartFailure {
  return { text: error.replace(/^(msix|no_codex|timeout):\s*/, ""), needsStandalone: /^(msix|no_codex)/.test(error) };
}
