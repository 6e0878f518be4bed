import { type ChildProcess, execFileSync, type SpawnOptions, spawn } from "node:child_process";
import { once } from "node:events";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { homedir, tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { createInterface } from "node:readline";
import type { Readable } from "node:stream";
import { setTimeout as delay } from "node:timers/promises";
import { offlineEnv } from "./agent";
import { builtInOrigin } from "./company/addresses";
import { createProfile, type Profile } from "./profile";

/** A session bus that starts no services, so that nothing on it can reach the real user's. */
const busConfiguration = (socket: string) => `<busconfig>
  <type>session</type>
  <listen>unix:path=${socket}</listen>
  <policy context="default"><allow send_destination="*"/><allow receive_sender="*"/><allow own="*"/></policy>
</busconfig>`;

/** Polls until `probe` gives something, and rejects after 20 s: before a test's own time is up, so as to name what it awaited. */
export async function waitFor<Found>(what: string, probe: () => Found): Promise<NonNullable<Found>> {
  for (const deadline = Date.now() + 20_000; Date.now() < deadline; await delay(5)) {
    const found = probe();
    if (found) return found;
  }
  throw new Error(`Gave up waiting for ${what}`);
}

async function firstLine(child: ChildProcess): Promise<string> {
  for await (const line of createInterface(child.stdout as Readable)) return line;
  throw new Error(`${child.spawnfile} did not start`);
}

/** A throw-away desktop session: a display, and a profile, a bus and a keyring of its own. */
export class Desktop {
  readonly env: NodeJS.ProcessEnv;
  readonly #children: ChildProcess[] = [];

  private constructor(readonly profile: Profile) {
    // Tarvel's page starts the real agent, which must stay offline. Tarvel itself heeds no NO_PROXY, but it prefers
    // ALL_PROXY, and the stand-in company answers as a proxy for itself.
    const proxies = { ...offlineEnv, ALL_PROXY: builtInOrigin };
    // The accessibility bus and the keyring's socket belong to the real session.
    this.env = { ...profile.env, ...proxies, NO_AT_BRIDGE: "1", GNOME_KEYRING_CONTROL: undefined };
  }

  static async start(display: "virtual" | "the user's"): Promise<Desktop> {
    const desktop = new Desktop(createProfile(mkdtempSync(join(tmpdir(), "tarvel-")), builtInOrigin));
    try {
      await (display === "virtual" ? desktop.#startDisplay() : desktop.#joinDisplay());
      await desktop.#startBus();
      await desktop.#startKeyring();
      return desktop;
    } catch (error) {
      await desktop.stop();
      throw error;
    }
  }

  /** Starts a program in the session. It ends with the session at the latest, and so do its children. */
  launch(program: string, args: string[] = [], options: SpawnOptions = {}): ChildProcess {
    const env = { ...this.env, ...options.env };
    const child = spawn(program, args, { stdio: "ignore", cwd: this.profile.home, detached: true, ...options, env });
    this.#children.push(child);
    return child;
  }

  /** Runs a program in the session to its end, and gives its output. Throws when it fails. */
  run(program: string, ...args: string[]): string {
    return execFileSync(program, args, { env: this.env, encoding: "utf8", stdio: ["ignore", "pipe", "pipe"] }).trim();
  }

  screenshot(file: string): void {
    this.run("import", "-window", "root", file);
  }

  /** What the start-up log of the profile holds so far, each as "stage" or "stage detail". */
  bootStages(): string[] {
    const log = join(this.profile.codexHome, "tarvel-webview-startup.jsonl");
    const lines = existsSync(log) ? readFileSync(log, "utf8").split("\n").slice(0, -1) : [];
    return lines.map((line) => JSON.parse(line)).map(({ stage, detail }) => (detail ? `${stage} ${detail}` : stage));
  }

  /** Ends a launched program with its children. */
  async end(child: ChildProcess): Promise<void> {
    if (child.pid === undefined || child.exitCode !== null || child.signalCode !== null) return;
    process.kill(-child.pid, "SIGTERM");
    await once(child, "exit");
  }

  /** Ends all that was launched, and deletes the profile. */
  async stop(): Promise<void> {
    for (const child of this.#children.splice(0).reverse()) await this.end(child);
    rmSync(this.profile.root, { recursive: true, force: true, maxRetries: 5 });
  }

  async #startDisplay(): Promise<void> {
    const args = ["-displayfd", "1", "-screen", "0", "960x640x24", "-nolisten", "tcp", "-noreset"];
    const number = await firstLine(this.launch("Xvfb", args, { stdio: ["ignore", "pipe", "ignore"] }));
    // A virtual display has no graphics card, and drawing through an imitated one is slow.
    Object.assign(this.env, { DISPLAY: `:${number}`, GDK_BACKEND: "x11", WEBKIT_DISABLE_COMPOSITING_MODE: "1" });
    // Nobody could use the browser that the sign-in page opens, and it would not keep to loopback.
    writeFileSync(join(this.profile.root, "xdg-open"), "#!/bin/sh\n", { mode: 0o755 });
    this.env.PATH = `${this.profile.root}:${this.env.PATH}`;
  }

  /** The keys to the display lie in folders that the profile has replaced. */
  #joinDisplay(): void {
    const { XAUTHORITY, WAYLAND_DISPLAY, XDG_RUNTIME_DIR = "/" } = process.env;
    this.env.XAUTHORITY = XAUTHORITY ?? join(homedir(), ".Xauthority");
    if (WAYLAND_DISPLAY) this.env.WAYLAND_DISPLAY = resolve(XDG_RUNTIME_DIR, WAYLAND_DISPLAY);
  }

  async #startBus(): Promise<void> {
    const configuration = join(this.profile.root, "bus.conf");
    writeFileSync(configuration, busConfiguration(join(this.profile.root, "bus")));
    const args = [`--config-file=${configuration}`, "--nofork", "--print-address"];
    const bus = this.launch("dbus-daemon", args, { stdio: ["ignore", "pipe", "ignore"] });
    this.env.DBUS_SESSION_BUS_ADDRESS = await firstLine(bus);
  }

  async #startKeyring(): Promise<void> {
    const args = ["--foreground", "--unlock", "--components=secrets"];
    this.launch("gnome-keyring-daemon", args, { stdio: ["pipe", "ignore", "ignore"] }).stdin?.end("throw-away");
    const listNames = ["--print-reply", "--dest=org.freedesktop.DBus", "/", "org.freedesktop.DBus.ListNames"];
    await waitFor("the keyring", () => this.run("dbus-send", ...listNames).includes("org.freedesktop.secrets"));
  }
}
