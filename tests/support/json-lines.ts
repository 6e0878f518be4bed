import { type ChildProcessWithoutNullStreams, spawn } from "node:child_process";
import { createInterface } from "node:readline";

export interface Exit {
  code: number | null;
  signal: NodeJS.Signals | null;
}

const stopGraceMs = 10_000;

/** A child process that reads and writes one JSON value per line, and ends when its input does. */
export class JsonLinesProcess<Line> {
  /** All that it has written, oldest first. */
  readonly lines: Line[] = [];
  /** Its standard error so far. */
  stderr = "";
  readonly exited: Promise<Exit>;

  readonly #child: ChildProcessWithoutNullStreams;
  readonly #untaken = new Set<Line>();
  readonly #listeners = new Set<(line: Line) => void>();
  readonly #waiters = new Set<{ wants(line: Line): boolean; resolve(line: Line): void; reject(error: Error): void }>();
  #failure?: Error;
  #killed = false;

  constructor([program = "", ...args]: string[], options: { env: NodeJS.ProcessEnv; cwd: string }) {
    this.#child = spawn(program, args, options);
    this.#child.on("error", (error) => this.#fail(error));
    // A write to a process that has ended is reported through whoever waits for its answer.
    this.#child.stdin.on("error", () => {});
    this.#child.stderr.setEncoding("utf8").on("data", (text) => {
      this.stderr += text;
    });
    createInterface(this.#child.stdout).on("line", (text) => this.#receive(text));

    this.exited = new Promise((resolve) => {
      // A grandchild may keep the pipes open, so their end is awaited only briefly.
      this.#child.on("exit", (code, signal) => setTimeout(resolve, 500, { code, signal }).unref());
      this.#child.on("close", (code, signal) => resolve({ code, signal }));
    });
    this.exited.then((exit) => this.#fail(this.#exitError(exit)));
  }

  get pid(): number | undefined {
    return this.#child.pid;
  }

  /** Writes one line: a text as it stands, anything else as JSON. */
  send(message: string | object): void {
    this.#child.stdin.write(`${typeof message === "string" ? message : JSON.stringify(message)}\n`);
  }

  /** Takes the oldest matching line that nobody has taken, even one that came before this call, or waits for one. */
  nextLine(wants: (line: Line) => boolean): Promise<Line> {
    for (const line of this.#untaken) {
      if (wants(line) && this.#untaken.delete(line)) return Promise.resolve(line);
    }
    if (this.#failure) return Promise.reject(this.#failure);
    return new Promise((resolve, reject) => this.#waiters.add({ wants, resolve, reject }));
  }

  /** Calls `listener` for every later line. Returns the function that stops it. */
  onLine(listener: (line: Line) => void): () => void {
    this.#listeners.add(listener);
    return () => this.#listeners.delete(listener);
  }

  /** Ends its input. Rejects unless it then exits in time with status 0, so a crash at any point fails the test. */
  async stop(): Promise<void> {
    this.#child.stdin.end();
    const timer = setTimeout(() => this.#child.kill("SIGKILL"), stopGraceMs);
    const exit = await this.exited;
    clearTimeout(timer);
    if (exit.code !== 0 && !this.#killed) throw this.#failure;
  }

  /** Ends it as a crash would. A later `stop` does not complain. */
  async kill(): Promise<void> {
    this.#killed = true;
    this.#child.kill("SIGKILL");
    await this.exited;
  }

  #receive(text: string): void {
    let line: Line;
    try {
      line = JSON.parse(text);
    } catch {
      this.#fail(new Error(`${this.#child.spawnfile} wrote a line that is not JSON: ${text}`));
      return;
    }
    this.lines.push(line);
    for (const listener of this.#listeners) listener(line);

    const waiter = [...this.#waiters].find(({ wants }) => wants(line));
    if (waiter && this.#waiters.delete(waiter)) waiter.resolve(line);
    else this.#untaken.add(line);
  }

  #exitError({ code, signal }: Exit): Error {
    return new Error(`${this.#child.spawnfile} ended with ${signal ?? `status ${code}`}\n${this.stderr}`);
  }

  #fail(error: Error): void {
    this.#failure ??= error;
    for (const { reject } of this.#waiters) reject(this.#failure);
    this.#waiters.clear();
  }
}
