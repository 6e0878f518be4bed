import { resolve } from "node:path";
import { fileURLToPath } from "node:url";

export const repositoryRoot = fileURLToPath(new URL("../..", import.meta.url));

/** The path of a built Linux program. `TARVEL_BIN` names another folder of programs, such as a sanitizer build's. */
export function programPath(name: string): string {
  return resolve(repositoryRoot, process.env.TARVEL_BIN ?? "builds/linux/bin", name);
}
