import { readFileSync } from "node:fs";
import type { Company } from "../../dev/company/company";
import type { AvailableUpdate } from "../../ui/spine/host";
import type { Headless } from "./headless";
import { createSigningKey, type SigningKey, signatureOf } from "./minisign";

/** Offers `content` as the update to `version`, with the text of its signature file. */
export function offerUpdate(company: Company, version: string, content: Buffer | string = "", signature = ""): void {
  const entry = { url: `${company.url}/download/setup.exe`, signature: btoa(signature) };
  company.state.downloads["/tarvel/latest.json"] = { version, notes: "更快", platforms: { "windows-x86_64": entry } };
  company.state.downloads["/setup.exe"] = content;
}

export const checkForUpdate = (app: Headless) => app.invoke<AvailableUpdate | null>("plugin:updater|check");

/** Offers the update, and installs it as the page does. */
export async function installUpdate(app: Headless, company: Company, version: string, content: Buffer, signature = "") {
  offerUpdate(company, version, content, signature);
  const update = await checkForUpdate(app);
  return app.invoke("plugin:updater|download_and_install", { rid: update?.rid, channel: 1 });
}

export interface ForgedUpdate {
  what: string;
  content: Buffer;
  signature: string;
  /** A part of the reason why it is refused. */
  error: string;
}

/** Packages and signatures that are not exactly what `key` signed as `file` of `version`. */
export function forgedUpdates(file: string, key: SigningKey, version: string): ForgedUpdate[] {
  const content = readFileSync(file);
  const sign = (...options: string[]) => signatureOf(file, key, ...options);
  const good = sign("-t", `version:${version}`);
  const old = sign("-t", "version:0.1.0");
  const changed = Buffer.from(content);
  changed[0] = (changed[0] ?? 0) ^ 1;
  const otherKey = createSigningKey(`${key.secretKeyFile}-other`);
  const forged: [string, Buffer, string, string][] = [
    ["a changed byte", changed, good, "does not match"],
    ["a byte short", content.subarray(0, -1), good, "does not match"],
    ["a byte more, under a legacy signature", Buffer.concat([content, Buffer.from("!")]), sign("-l"), "does not match"],
    ["another key", content, signatureOf(file, otherKey), "another key"],
    ["an older version", content, old, "is version 0.1.0"],
    ["a forged trusted comment", content, old.replace("0.1.0", version), "trusted comment"],
    ["a signature cut short", content, good.split("\n").slice(0, 2).join("\n"), "malformed"],
    ["no signature", content, "", "malformed"],
  ];
  return forged.map(([what, content, signature, error]) => ({ what, content, signature, error }));
}
