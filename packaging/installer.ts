import { execFileSync } from "node:child_process";
import { cpSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { basename, join } from "node:path";
import { root, windowsBuild } from "./folders";
import { gatherLicences } from "./licences";

export interface Installer {
  file: string;
  version: string;
  identifier: string;
  /** The paths of the Codex programs. */
  codex: string[];
  /** Compressing Codex takes minutes, which a test does not have. */
  compressed: boolean;
}

const ownPrograms = ["tarvel.exe", "tarvel-automation.exe", "tarvel-voice-sidecar.exe"];

/** Every name at the top of `folder` must also stand in the list in installer.nsi. */
function gatherPayload(folder: string, codex: string[]): void {
  const programs = [...ownPrograms.map((name) => join(windowsBuild, "bin", name)), ...codex];
  for (const program of programs) cpSync(program, join(folder, basename(program)));
  cpSync(join(root, "marketplace"), join(folder, "marketplace"), { recursive: true });
  gatherLicences(join(folder, "licences"));
}

/** Packs the programs that have been built for Windows. */
export function makeInstaller({ file, version, identifier, codex, compressed }: Installer): void {
  const payload = mkdtempSync(join(tmpdir(), "tarvel-payload-"));
  const definitions = {
    VERSION: version,
    IDENTIFIER: identifier,
    ICON: join(root, "ui/public/brand/favicon.ico"),
    PAYLOAD: payload,
    OUTPUT: file,
    COMPRESS: compressed ? "auto" : "off",
  };
  try {
    gatherPayload(payload, codex);
    const defines = Object.entries(definitions).map(([name, value]) => `-D${name}=${value}`);
    const args = ["-V2", "-INPUTCHARSET", "UTF8", ...defines, join(root, "packaging/installer.nsi")];
    execFileSync("makensis", args, { stdio: "inherit", env: { ...process.env, LC_ALL: "C.UTF-8" } });
  } finally {
    rmSync(payload, { recursive: true });
  }
}
