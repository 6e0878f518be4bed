import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { basename } from "node:path";

export interface UpdateSettings {
  downloadUrl: string;
  updaterPublicKey: string;
}

export interface Manifest {
  version: string;
  notes: string;
  pub_date: string;
  platforms: Record<string, { url: string; signature: string }>;
}

/** Signs the installer, asking for the key's password if it has one, and answers the manifest that offers it. */
export function signRelease(file: string, version: string, secretKey: string, settings: UpdateSettings): Manifest {
  const comment = `file:${basename(file)}\tversion:${version}`;
  execFileSync("minisign", ["-S", "-s", secretKey, "-t", comment, "-m", file], { stdio: "inherit" });

  // Better to learn here than from the users that the programs would refuse it.
  const publicKey = Buffer.from(settings.updaterPublicKey, "base64").toString().split("\n")[1];
  if (!publicKey) throw new Error("The settings hold no updaterPublicKey.");
  execFileSync("minisign", ["-V", "-q", "-P", publicKey.trim(), "-m", file], { stdio: "inherit" });

  const url = `${settings.downloadUrl}/tarvel/${basename(file)}`;
  const signature = readFileSync(`${file}.minisig`, "base64");
  return {
    version,
    notes: "",
    pub_date: new Date().toISOString(),
    platforms: { "windows-x86_64": { url, signature } },
  };
}
