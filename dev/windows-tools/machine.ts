import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { agentPath, offlineEnv } from "../agent";

/** The folder to put on `PATH`. */
export const toolsFolder = dirname(fileURLToPath(import.meta.url));

export type Tool = "where" | "tasklist" | "taskkill" | "powershell" | "explorer.exe" | "reg" | "cmd";
type Image = "Codex.exe" | "ChatGPT.exe";

// The tools number the processes that they start by their own process ids, which Linux keeps below 2^22.
const pidsAboveLinux = 2 ** 22 + 1;

function shellQuoted(text: string): string {
  return `'${text.replaceAll("'", "'\\''")}'`;
}

/**
 * The Windows machine that the stand-in tools report. It is a folder of small files, named by `WINDOWS_TOOLS_STATE`:
 *
 *     where/NAME      what `where NAME` prints,      store/PROPERTY  a property of the Store package
 *                     NAME in lower case
 *     processes/PID   the path of a running program  registry/NAME   a value's type and data
 *     failing/TOOL    makes the tool exit with 1     calls           the log of all calls
 *     holding/TOOL    holds the tool until removed
 *
 * It starts with the Store app installed and not running, and with the real agent found by `where codex`.
 */
export class WindowsMachine {
  #nextPid = pidsAboveLinux;

  constructor(readonly folder: string) {
    mkdirSync(join(folder, "processes"), { recursive: true });
    this.#write("calls", "");
    this.installStoreApp();
    this.setWhere("codex", [this.#writeAgentLauncher("programs/codex")]);
  }

  /** Installs or replaces the Store package, which holds the real agent. Returns its folder. */
  installStoreApp({ version = "26.527.31326", family = "OpenAI.Codex_2p2nqsd0c76g0" } = {}): string {
    const location = `WindowsApps/OpenAI.Codex_${version}_x64__2p2nqsd0c76g0`;
    this.#writeDesktopApp(`${location}/app/Codex.exe`);
    this.#writeAgentLauncher(`${location}/app/resources/codex.exe`);
    this.#write("store/Version", `${version}\n`);
    this.#write("store/PackageFamilyName", `${family}\n`);
    this.#write("store/InstallLocation", `${join(this.folder, location)}\n`);
    return join(this.folder, location);
  }

  removeStoreApp(): void {
    this.#remove("store");
  }

  /** Installs a desktop app outside the Store. Started, it logs the call, counts as running and runs `script`. */
  installStandaloneApp(image: Image, script = ""): string {
    const path = this.#writeDesktopApp(`programs/${image}`, script);
    this.setWhere(image, [path]);
    return path;
  }

  /** Makes `where name` find a shell script, such as an agent that misbehaves. Returns its path. */
  installScript(name: string, script: string): string {
    const path = this.#writeScript(`programs/${name}`, script);
    this.setWhere(name, [path]);
    return path;
  }

  /** Installs the user's own agent, a Windows build of it, as winget links it, and puts it on the search path. */
  installCommandLineAgent(program: string): string {
    const path = join(this.folder, "WinGet/Links/codex.exe");
    mkdirSync(dirname(path), { recursive: true });
    symlinkSync(program, path);
    this.setWhere("codex.exe", [path]);
    return path;
  }

  /** Sets the lines that `where name` prints, for every spelling of the name. With none, it finds nothing. */
  setWhere(name: string, lines: string[]): void {
    if (lines.length > 0) this.#write(this.#whereFile(name), `${lines.join("\n")}\n`);
    else this.#remove(this.#whereFile(name));
  }

  // Only ASCII letters, as the stand-in lowers them.
  #whereFile(name: string): string {
    return `where/${name.replace(/[A-Z]/g, (letter) => letter.toLowerCase())}`;
  }

  /** Starts the desktop app, from the Store when it is installed, or ends all its processes. */
  setRunning(image: Image, running = true): void {
    if (!running) {
      const ended = this.processes().filter(({ path }) => path.split(/[\\/]/).pop() === image);
      for (const { pid } of ended) this.#remove(`processes/${pid}`);
      return;
    }
    const store = image === "Codex.exe" && this.#read("store/InstallLocation")?.trim();
    const standalone = join(this.folder, "programs", image);
    // The program reads the app's file to tell it from an agent, so the file must be there.
    if (!store && !existsSync(standalone)) this.#writeDesktopApp(`programs/${image}`);
    this.startProgram(store ? join(store, "app", image) : standalone);
  }

  /** Counts a process of the program at `path` as running, until a tool ends it. Returns its process id. */
  startProgram(path: string): string {
    const pid = String(this.#nextPid++);
    this.#write(`processes/${pid}`, `${path}\n`);
    return pid;
  }

  processes(): { pid: string; path: string }[] {
    return readdirSync(join(this.folder, "processes")).map((pid) => ({
      pid,
      path: readFileSync(join(this.folder, "processes", pid), "utf8").trim(),
    }));
  }

  setFailing(tool: Tool, failing = true): void {
    this.#setFlag(`failing/${tool}`, failing);
  }

  /** Makes the tool wait, once it is called, until `release`. */
  hold(tool: Tool): { release(): void } {
    this.#setFlag(`holding/${tool}`, true);
    return { release: () => this.#setFlag(`holding/${tool}`, false) };
  }

  setRegistryValue(name: string, type: "REG_SZ" | "REG_DWORD", data: string): void {
    this.#write(`registry/${name}`, `${type}    ${data}\n`);
  }

  /** The argument lists with which a tool or a standalone app was started, oldest first. */
  calls(program: Tool | Image): string[][] {
    return readFileSync(join(this.folder, "calls"), "utf8")
      .split("\x1e")
      .map((record) => record.split("\x1f").slice(0, -1))
      .filter(([name]) => name === program)
      .map((call) => call.slice(1));
  }

  /** A desktop app's file. On Linux, where no header tells a desktop program from a console one, a script counts. */
  #writeDesktopApp(path: string, script = ""): string {
    const prelude = `. ${shellQuoted(join(toolsFolder, "prelude.sh"))}`;
    return this.#writeScript(path, `${prelude}\nstart_process "$0" $$\n${script}`);
  }

  /** A script in the agent's place keeps it off the network, and is far quicker to copy. */
  #writeAgentLauncher(path: string): string {
    const variables = Object.entries(offlineEnv).map(([name, value]) => `${name}=${value}`);
    return this.#writeScript(path, `${variables.join(" ")} exec ${shellQuoted(agentPath)} "$@"`);
  }

  #writeScript(path: string, script: string): string {
    return this.#write(path, `#!/bin/sh\n${script}\n`, 0o755);
  }

  #read(path: string): string | undefined {
    const file = join(this.folder, path);
    return existsSync(file) ? readFileSync(file, "utf8") : undefined;
  }

  #setFlag(path: string, set: boolean): void {
    if (set) this.#write(path, "");
    else this.#remove(path);
  }

  #write(path: string, text: string, mode?: number): string {
    const file = join(this.folder, path);
    mkdirSync(dirname(file), { recursive: true });
    writeFileSync(file, text, { mode });
    return file;
  }

  #remove(path: string): void {
    rmSync(join(this.folder, path), { recursive: true, force: true });
  }
}
