// Runs clang-tidy over the product's sources in builds/linux. The build compiles each folder as one unit, so every
// file of the unit is checked by itself, with the unit's command. It takes seconds for each file, so a file that has
// passed is checked again only when it, a header of ours that its unit reads, or the rules have changed.
import { execFile, execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { availableParallelism } from "node:os";
import { join, resolve } from "node:path";
import { promisify } from "node:util";

const tidy = "clang-tidy-19";
const tree = resolve("builds/linux");
const commandsOfSources = join(tree, "tidy");
const productFolders = [resolve("src"), resolve("tools")];
const output = (program: string, ...args: string[]) =>
  execFileSync(program, args, { encoding: "utf8", maxBuffer: 2 ** 30 }).trim();
const passed = join(output("scripts/cache-folder"), "tidy");
const rules = output(tidy, "--version") + readFileSync(".clang-tidy", "utf8");

type CompileCommand = { directory: string; command: string; file: string };
type Source = { command: CompileCommand; headers: string[] };

/** Each source file of the product, with the command of the object that compiled it and the headers of ours that the
 * compiler read for that object. */
function sources(): Map<string, Source> {
  const commands = JSON.parse(readFileSync(join(tree, "compile_commands.json"), "utf8")) as CompileCommand[];
  const commandOf = new Map(commands.map((command) => [command.file, command]));
  const isProductSource = (file: string) =>
    file.endsWith(".cpp") && productFolders.some((folder) => file.startsWith(`${folder}/`));
  const found = new Map<string, Source>();
  for (const object of output("ninja", "-C", tree, "-t", "deps").split("\n\n")) {
    const files = object.split("\n    ").slice(1);
    const [compiled = "", ...read] = files.map((file) => resolve(tree, file));
    const command = commandOf.get(compiled);
    const ours = read.filter((file) => file.startsWith(`${process.cwd()}/`));
    if (!command || !ours.every(existsSync)) continue;
    const headers = ours.filter((file) => !file.endsWith(".cpp"));
    for (const file of [compiled, ...ours].filter(isProductSource)) {
      found.set(file, { command: { ...command, file, command: command.command.replace(compiled, file) }, headers });
    }
  }
  return found;
}

async function check(file: string, { headers }: Source): Promise<void> {
  const hash = [file, ...headers].reduce((hash, read) => hash.update(readFileSync(read)), createHash("sha256"));
  const stamp = join(passed, hash.update(rules).digest("hex"));
  if (existsSync(stamp)) return;
  try {
    await promisify(execFile)(tidy, ["-p", commandsOfSources, "--quiet", "--extra-arg=-Wno-everything", file]);
    writeFileSync(stamp, "");
  } catch (error) {
    console.error((error as { stdout?: string }).stdout || error);
    process.exitCode = 1;
  }
}

mkdirSync(passed, { recursive: true });
mkdirSync(commandsOfSources, { recursive: true });
const found = sources();
if (found.size === 0) throw new Error(`Nothing has been compiled in ${tree}`);
const commands = [...found.values()].map(({ command }) => command);
writeFileSync(join(commandsOfSources, "compile_commands.json"), JSON.stringify(commands, null, 1));
console.log(`Checking ${found.size} files with ${tidy}`);
const queue = [...found];
const worker = async () => {
  for (let next = queue.pop(); next; next = queue.pop()) await check(...next);
};
await Promise.all(Array.from({ length: availableParallelism() }, worker));
