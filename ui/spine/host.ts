import { bridge } from "./bridge";

export interface SaveDialogOptions {
  title?: string;
  defaultPath?: string;
  filters?: { name: string; extensions: string[] }[];
}

/** Output arrives in pieces that end after a line feed or a carriage return, and keep it. */
export type ChildMessage =
  { kind: "stdout" | "stderr" | "error"; text: string } | { kind: "exit"; code: number | null; signal: number | null };

export interface SpawnOptions {
  program: string;
  sidecar: boolean;
  args: string[];
  cwd?: string;
  /** Added to the inherited environment. */
  env?: Record<string, string>;
}

/** An update that the host holds ready under `rid`, until `plugin:resources|close` releases it. */
export interface AvailableUpdate {
  rid: number;
  version: string;
  currentVersion: string;
  notes: string | null;
  date: string | null;
}

export type DownloadMessage =
  { kind: "started"; contentLength: number | null } | { kind: "progress"; chunkLength: number } | { kind: "finished" };

/** The host's own operations, each with its arguments and its answer. `channel` is the id of an open channel. */
interface HostOperations {
  "app|version": () => string;
  "deep-link|get_current": () => string[] | null;
  "dialog|save": (args: SaveDialogOptions) => string | null;
  "event|listen": (args: { event: string }) => number;
  "event|unlisten": (args: { id: number }) => null;
  "fs|copy_file": (args: { from: string; to: string }) => null;
  "fs|exists": (args: { path: string }) => boolean;
  /** Creates missing parents too. */
  "fs|mkdir": (args: { path: string }) => null;
  "fs|read_text_file": (args: { path: string }) => string;
  "fs|write_text_file": (args: { path: string; contents: string }) => null;
  "opener|open_url": (args: { url: string }) => null;
  "path|join": (args: { paths: string[] }) => string;
  "path|resolve_directory": (args: { directory: "resource" | "temp" }) => string;
  "process|restart": () => null;
  "resources|close": (args: { rid: number }) => null;
  /** Answers the child's process id, and streams `ChildMessage`s. */
  "shell|spawn": (args: SpawnOptions & { channel: number }) => number;
  "shell|stdin_write": (args: { pid: number; text: string }) => null;
  "shell|kill": (args: { pid: number }) => null;
  "updater|check": () => AvailableUpdate | null;
  /** Streams `DownloadMessage`s. */
  "updater|download_and_install": (args: { rid: number; channel: number }) => null;
  /** The update that did not take because another program held files open, when the installer restarted us. */
  "updater|not_installed": () => string | null;
}

export async function callHost<Name extends keyof HostOperations>(
  name: Name,
  ...[args]: Parameters<HostOperations[Name]>
): Promise<ReturnType<HostOperations[Name]>> {
  return (await bridge().invoke(`plugin:${name}`, args)) as ReturnType<HostOperations[Name]>;
}
