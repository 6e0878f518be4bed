import { cpSync, existsSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { root, windowsLibraries } from "./folders";

interface LockedPackage {
  version: string;
  license?: string;
  dev?: boolean;
}

/** Of what is shipped but does not come through the library build. */
const otherLicences = {
  "codex.txt": "/usr/share/common-licenses/Apache-2.0",
  "gcc-runtime.txt": "/usr/share/doc/gcc-mingw-w64-base/copyright",
  "mingw-w64.txt": "/usr/share/doc/mingw-w64-common/copyright",
  "root-certificates.txt": "/usr/share/doc/ca-certificates/copyright",
};

function notice(path: string, { version, license }: LockedPackage): string {
  const folder = join(root, path);
  const texts = readdirSync(folder)
    .filter((name) => /^(licen[cs]e|notice)/i.test(name))
    .map((name) => readFileSync(join(folder, name), "utf8"));
  return [`==== ${path.split("node_modules/").at(-1)} ${version} (${license})`, ...texts].join("\n\n");
}

/** One text for all the npm packages that the page may hold. */
function pageNotices(): string {
  const locked: Record<string, LockedPackage> = JSON.parse(
    readFileSync(join(root, "package-lock.json"), "utf8"),
  ).packages;
  return Object.entries(locked)
    .filter(([path, { dev }]) => path !== "" && !dev && existsSync(join(root, path)))
    .map(([path, details]) => notice(path, details))
    .join("\n\n");
}

export function gatherLicences(folder: string): void {
  cpSync(join(windowsLibraries(), "licences"), folder, { recursive: true });
  for (const [name, source] of Object.entries(otherLicences)) cpSync(source, join(folder, name), { dereference: true });
  writeFileSync(join(folder, "page.txt"), pageNotices());
}
