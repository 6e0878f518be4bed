import { type ChildProcess, execFile, execFileSync, spawn } from "node:child_process";
import { once } from "node:events";
import { cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, symlinkSync } from "node:fs";
import { rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { promisify } from "node:util";
import { expect, vi } from "vitest";
import { inheritedEnv } from "../../dev/profile";
import { Headless, type HeadlessOptions } from "./headless";
import { repositoryRoot } from "./programs";
import { test as base } from "./scenario";

export { describe, expect } from "vitest";

// Each test starts a whole Windows.
vi.setConfig({ testTimeout: 300_000, hookTimeout: 60_000 });

const wine = join(repositoryRoot, "scripts/wine");
const fileHolder = join(repositoryRoot, "tests/support/hold-file.nsi");
const runtimeKey = String.raw`HKCU\Software\Microsoft\EdgeUpdate\ClientState\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}`;

export const windowsProgram = (name: string) => join(repositoryRoot, "builds/windows/bin", `${name}.exe`);
export const webViewDouble = join(repositoryRoot, "builds/windows/unit/webview2-double.dll");

/** The Codex programs beside ours, in an installed copy and in the build tree: the page looks in `binaries`. */
export const codexFiles = [
  "codex.exe",
  "codex-code-mode-host.exe",
  "codex-command-runner.exe",
  "codex-windows-sandbox-setup.exe",
  "binaries/codex-x86_64-pc-windows-msvc.exe",
  "binaries/codex-code-mode-host-x86_64-pc-windows-msvc.exe",
];

/** The user's home folder, as Windows programs see it. */
export const userProfile = "C:\\users\\张三";
export const runKey = String.raw`HKCU\Software\Microsoft\Windows\CurrentVersion\Run`;
export const approvalKey = String.raw`HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\StartupApproved\Run`;
export const schemeKey = String.raw`HKCU\Software\Classes\tarvel`;

/** A freshly installed Windows, played by Wine on a display of its own. */
export class Windows {
  /** The user's home folder, as we see it. */
  readonly home: string;
  readonly #started: Headless[] = [];
  readonly #mounted: string[] = [];

  private constructor(
    readonly folder: string,
    readonly env: NodeJS.ProcessEnv,
    readonly display: ChildProcess,
  ) {
    this.home = this.path(userProfile);
  }

  static async boot(adminUrl: string): Promise<Windows> {
    const display = spawn("Xvfb", ["-displayfd", "1", "-screen", "0", "1280x800x24", "-noreset", "-nolisten", "tcp"]);
    const [number] = await once(display.stdout, "data");
    const env = { ...inheritedEnv(), DISPLAY: `:${Number(number)}`, TARVEL_ADMIN_URL: adminUrl };
    const windows = new Windows(mkdtempSync(join(tmpdir(), "tarvel-wine-")), env, display);
    await promisify(execFile)(wine, ["--boot", windows.folder], { env: { ...process.env, DISPLAY: env.DISPLAY } });
    return windows;
  }

  /** Where a path of drive C: lies for us. */
  path(windowsPath: string): string {
    return join(this.folder, windowsPath.replace("C:", "drive_c").replaceAll("\\", "/"));
  }

  /** Makes the share `\\server\share` of a file server, and answers where it lies for us. */
  share(server: string, share: string): string {
    const folder = join(this.folder, "shares", server, share);
    const link = join(this.folder, "dosdevices/unc", server, share);
    mkdirSync(folder, { recursive: true });
    mkdirSync(dirname(link), { recursive: true });
    symlinkSync(folder, link);
    return folder;
  }

  /** Runs a program to its end. What it has started may live on. */
  run(...command: string[]): Promise<{ status: number | null; output: string }> {
    return this.runWith({}, ...command);
  }

  /** The same, with more variables in its environment. */
  async runWith(more: NodeJS.ProcessEnv, ...command: string[]): Promise<{ status: number | null; output: string }> {
    const child = spawn(wine, ["--in", this.folder, ...command], {
      env: { ...this.env, ...more },
      stdio: ["ignore", "pipe", "ignore"],
    });
    const chunks: Buffer[] = [];
    child.stdout.on("data", (chunk) => chunks.push(chunk));
    const [status] = await once(child, "close");
    return { status, output: Buffer.concat(chunks).toString() };
  }

  /** Starts a program that speaks in lines: `tarvel-headless.exe`, or `tarvel.exe` with the double for its web view. */
  start(program: string, options: HeadlessOptions = {}): Headless {
    const app = new Headless(this, { ...options, command: [wine, "--in", this.folder, program] });
    this.#started.push(app);
    return app;
  }

  /** Installs the double where the real runtime would announce itself: in a folder named after its version. */
  async installWebView(): Promise<void> {
    const folder = "C:\\runtime\\120.0.2210.91";
    cpSync(webViewDouble, this.path(`${folder}\\EBWebView\\x64\\EmbeddedBrowserWebView.dll`));
    await this.run("reg", "add", runtimeKey, "/v", "EBWebView", "/d", folder, "/f");
  }

  /** The values of a registry key, "@" being its default one. Text is given as it is, and bytes as "hex:02,00". */
  async registry(key: string): Promise<Record<string, string>> {
    const file = "C:\\exported.reg";
    if ((await this.run("reg", "export", key, file, "/y")).status !== 0) return {};
    const ownSection = readFileSync(this.path(file), "utf16le").split("\r\n\r\n")[1] ?? "";
    const unquoted = (text = "") => (text.startsWith('"') ? JSON.parse(text) : text);
    const values = [...ownSection.matchAll(/^(@|"[^"]*")=(.*)$/gm)];
    return Object.fromEntries(values.map(([, name, value]) => [unquoted(name), unquoted(value)]));
  }

  /** Keeps a file open as an editor or a virus scanner may, so that nobody can move or delete it, until Windows halts. */
  async holdOpen(windowsPath: string): Promise<void> {
    const holder = "C:\\hold-file.exe";
    execFileSync("makensis", ["-V1", `-DOUTPUT=${this.path(holder)}`, fileHolder]);
    spawn(wine, ["--in", this.folder, holder, windowsPath], { env: this.env, stdio: "ignore" });
    await vi.waitFor(() => expect(existsSync(this.path(`${holder}.ready`))).toBe(true), { timeout: 30_000 });
  }

  /** Links drive E: to a disk of only `megabytes`, and answers where it lies for us. */
  smallDrive(megabytes: number): string {
    const disk = join(this.folder, "small-disk");
    mkdirSync(disk);
    execFileSync("mount", ["-t", "tmpfs", "-o", `size=${megabytes}m`, "tarvel-test", disk]);
    this.#mounted.push(disk);
    symlinkSync(disk, join(this.folder, "dosdevices/e:"));
    return disk;
  }

  startupLog(): string {
    const file = join(this.home, ".codex/tarvel-webview-startup.jsonl");
    return existsSync(file) ? readFileSync(file, "utf8") : "";
  }

  get errorOutput(): string {
    return this.#started.map((app) => app.stderr).join("\n");
  }

  /** Rejects when a started program does not end well. */
  async shutDown(): Promise<void> {
    try {
      await Promise.all(this.#started.map((app) => app.stop()));
    } finally {
      await promisify(execFile)(wine, ["--halt", this.folder], { env: this.env });
      for (const disk of this.#mounted) execFileSync("umount", [disk]);
      this.display.kill();
      await rm(this.folder, { recursive: true, force: true, maxRetries: 5 });
    }
  }
}

/** Gives each test a Windows of its own. */
export const test = base.extend<{ windows: Windows }>({
  windows: async ({ company, onTestFailed }, use) => {
    const windows = await Windows.boot(company.url);
    onTestFailed(() => console.error(windows.errorOutput));
    await use(windows);
    await windows.shutDown();
  },
});
