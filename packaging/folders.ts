import { execFileSync } from "node:child_process";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

const ask = (script: string, ...args: string[]) => execFileSync(join(root, script), args, { encoding: "utf8" }).trim();

export const root = fileURLToPath(new URL("..", import.meta.url));
export const windowsBuild = join(root, "builds/windows");

export const cacheFolder = () => ask("scripts/cache-folder");
export const windowsLibraries = () => ask("scripts/build-libraries", "windows", "--prefix");
