import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";

export interface SigningKey {
  secretKeyFile: string;
  /** As the build settings hold it. */
  publicKey: string;
}

/** A new key pair without a password, in `path` and a file beside it. */
export function createSigningKey(path: string): SigningKey {
  execFileSync("minisign", ["-G", "-W", "-s", path, "-p", `${path}.pub`]);
  return { secretKeyFile: path, publicKey: readFileSync(`${path}.pub`, "base64") };
}

/** The text of the signature file that minisign makes with these options. */
export function signatureOf(file: string, key: SigningKey, ...options: string[]): string {
  execFileSync("minisign", ["-S", "-s", key.secretKeyFile, "-m", file, ...options]);
  return readFileSync(`${file}.minisig`, "utf8");
}
