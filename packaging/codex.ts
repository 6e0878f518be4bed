import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, renameSync, rmSync } from "node:fs";
import { join } from "node:path";
import packageJson from "../package.json" with { type: "json" };
import { cacheFolder, root } from "./folders";

const version = packageJson.devDependencies["@openai/codex"];

/** The agent, its code-mode host, and the two programs of its sandbox, which it looks for beside itself. */
const programs = [
  "bin/codex.exe",
  "bin/codex-code-mode-host.exe",
  "codex-resources/codex-command-runner.exe",
  "codex-resources/codex-windows-sandbox-setup.exe",
];

function fetchInto(folder: string): void {
  mkdirSync(cacheFolder(), { recursive: true });
  const work = mkdtempSync(`${folder}-`);
  try {
    const pack = ["pack", "--silent", "--pack-destination", work, `@openai/codex@${version}-win32-x64`];
    const archive = execFileSync("npm", pack, { cwd: root, encoding: "utf8" }).trim();
    execFileSync("tar", ["--extract", "--file", archive], { cwd: work });
    if (!existsSync(folder)) renameSync(join(work, "package/vendor/x86_64-pc-windows-msvc"), folder);
  } finally {
    rmSync(work, { recursive: true });
  }
}

/** The Windows programs of the Codex version that the tests run against. Fetched once, into the cache. */
export function codexPrograms(): string[] {
  const folder = join(cacheFolder(), `codex-${version}-windows`);
  if (!existsSync(folder)) fetchInto(folder);
  return programs.map((program) => join(folder, program));
}
