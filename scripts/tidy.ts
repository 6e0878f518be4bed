// Runs clang-tidy over the product's sources in builds/linux. It takes seconds for each file, so a file that has
// passed is checked again only when it, a header of ours that it includes, or the rules have changed.
import { execFile, execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { availableParallelism } from "node:os";
import { join, resolve } from "node:path";
import { promisify } from "node:util";

const tidy = "clang-tidy-19";
const tree = resolve("builds/linux");
const output = (program: string, ...args: string[]) =>
  execFileSync(program, args, { encoding: "utf8", maxBuffer: 2 ** 30 }).trim();
const passed = join(output("scripts/cache-folder"), "tidy");
const rules = output(tidy, "--version") + readFileSync(".clang-tidy", "utf8");

/** For each object file of the product: its source, then the headers of ours that the compiler read for it. */
function sourcesWithHeaders(): string[][] {
  const objects = output("ninja", "-C", tree, "-t", "deps").split("\n\n");
  return objects
    .map((object) => object.split("\n    ").slice(1))
    .map((files) => files.map((file) => resolve(tree, file)).filter((file) => file.startsWith(process.cwd())))
    .filter(([source = ""]) => [resolve("src"), resolve("tools")].some((folder) => source.startsWith(folder)))
    .filter((files) => files.every(existsSync));
}

async function check(files: string[]): Promise<void> {
  const hash = files.reduce((hash, file) => hash.update(readFileSync(file)), createHash("sha256").update(rules));
  const stamp = join(passed, hash.digest("hex"));
  if (existsSync(stamp)) return;
  try {
    await promisify(execFile)(tidy, ["-p", tree, "--quiet", "--extra-arg=-Wno-everything", ...files.slice(0, 1)]);
    writeFileSync(stamp, "");
  } catch (error) {
    console.error((error as { stdout?: string }).stdout || error);
    process.exitCode = 1;
  }
}

mkdirSync(passed, { recursive: true });
const queue = sourcesWithHeaders();
if (queue.length === 0) throw new Error(`Nothing has been compiled in ${tree}`);
console.log(`Checking ${queue.length} files with ${tidy}`);
const worker = async () => {
  for (let files = queue.pop(); files; files = queue.pop()) await check(files);
};
await Promise.all(Array.from({ length: availableParallelism() }, worker));
