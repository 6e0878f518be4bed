import { cpSync, linkSync, readdirSync, rmSync, symlinkSync } from "node:fs";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { agentFolder, agentVersion } from "../../dev/agent";

export const repositoryRoot = fileURLToPath(new URL("../..", import.meta.url));

const builtPrograms = resolve(repositoryRoot, "builds/linux/bin");
const programsBesideNewestAgent = resolve(repositoryRoot, "builds/linux/newest-agent/bin");

/**
 * The path of a built Linux program. `TARVEL_BIN` names another folder of programs, such as a sanitizer build's;
 * with `TARVEL_AGENT=newest`, the programs are those that `layOutProgramsBesideNewestAgent` put beside that agent.
 */
export function programPath(name: string): string {
  const fallback = agentVersion === "newest" ? programsBesideNewestAgent : builtPrograms;
  return resolve(repositoryRoot, process.env.TARVEL_BIN ?? fallback, name);
}

/** The names under which the build tree links the agent's programs, beside ours and for the page. */
const agentLinks = {
  codex: "codex",
  "codex-code-mode-host": "codex-code-mode-host",
  "binaries/codex-x86_64-unknown-linux-musl": "codex",
  "binaries/codex-code-mode-host-x86_64-unknown-linux-musl": "codex-code-mode-host",
};

/**
 * Lays out the built programs once more with the newest agent beside them, since the programs look for the agent
 * in their own folder. Ours are hard links, for the kernel names a program by the file that it runs, to which a
 * symbolic link would lead back in the build's folder. Laid out anew on every run, as a build replaces the files that
 * the links share.
 */
export function layOutProgramsBesideNewestAgent(): void {
  const ours = readdirSync(builtPrograms, { withFileTypes: true }).filter((entry) => entry.isFile());
  const oursPaths = new Set(ours.map(({ name }) => join(builtPrograms, name)));
  rmSync(programsBesideNewestAgent, { recursive: true, force: true });
  cpSync(builtPrograms, programsBesideNewestAgent, {
    recursive: true,
    verbatimSymlinks: true,
    filter: (source) => !oursPaths.has(source),
  });
  for (const { name } of ours) linkSync(join(builtPrograms, name), join(programsBesideNewestAgent, name));
  const agent = agentFolder("newest");
  for (const [link, program] of Object.entries(agentLinks)) {
    rmSync(join(programsBesideNewestAgent, link), { force: true });
    symlinkSync(join(agent, program), join(programsBesideNewestAgent, link));
  }
}
