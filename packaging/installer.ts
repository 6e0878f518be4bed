import { execFileSync } from "node:child_process";
import { cpSync, mkdtempSync, readdirSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { basename, join, sep } from "node:path";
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

/** The programs that installer.nsi links once more under the names that the page looks for, in `binaries`. */
const targetNamed = ["codex", "codex-code-mode-host"];
const codexTarget = "x86_64-pc-windows-msvc";
const fileList = "installed-files.txt";

function gatherPayload(folder: string, codex: string[]): void {
  const programs = [...ownPrograms.map((name) => join(windowsBuild, "bin", name)), ...codex];
  for (const program of programs) cpSync(program, join(folder, basename(program)));
  cpSync(join(root, "marketplace"), join(folder, "marketplace"), { recursive: true });
  gatherLicences(join(folder, "licences"));
}

/**
 * What the installer may ever remove, and nothing else: its folders, deeper ones first and each with a backslash at
 * its end, then its files. In UTF-16, which is how the installer reads text.
 */
function writeFileList(folder: string): void {
  const entries = readdirSync(folder, { recursive: true, encoding: "utf8" });
  const isFolder = (name: string) => statSync(join(folder, name)).isDirectory();
  const windowsName = (name: string) => name.split(sep).join("\\");
  const depth = (name: string) => name.split("\\").length;
  const folders = [...entries.filter(isFolder).map(windowsName), "binaries"];
  folders.sort((a, b) => depth(b) - depth(a) || a.localeCompare(b));
  const linked = targetNamed.map((name) => `binaries\\${name}-${codexTarget}.exe`);
  const files = [...entries.filter((name) => !isFolder(name)).map(windowsName), ...linked].sort();
  const lines = [...folders.map((name) => `${name}\\`), ...files];
  writeFileSync(join(folder, fileList), lines.map((line) => `${line}\r\n`).join(""), "utf16le");
}

/** Packs the programs that have been built for Windows. */
export function makeInstaller({ file, version, identifier, codex, compressed }: Installer): void {
  const payload = mkdtempSync(join(tmpdir(), "tarvel-payload-"));
  const definitions = {
    VERSION: version,
    IDENTIFIER: identifier,
    ICON: join(root, "ui/public/brand/favicon.ico"),
    PAYLOAD: payload,
    FILE_LIST: fileList,
    CODEX_TARGET: codexTarget,
    OUTPUT: file,
    COMPRESS: compressed ? "auto" : "off",
  };
  try {
    gatherPayload(payload, codex);
    writeFileList(payload);
    const defines = Object.entries(definitions).map(([name, value]) => `-D${name}=${value}`);
    const args = ["-V2", "-INPUTCHARSET", "UTF8", ...defines, join(root, "packaging/installer.nsi")];
    execFileSync("makensis", args, { stdio: "inherit", env: { ...process.env, LC_ALL: "C.UTF-8" } });
  } finally {
    rmSync(payload, { recursive: true });
  }
}
