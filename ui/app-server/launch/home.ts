import { ignore } from "@/spine/error-text";
import { callHost } from "@/spine/host";
import { CodexProcessError } from "../errors";
import { checkSocketPath, controlSocketPath } from "./control-socket";

/** Short, because the path of the control socket in it is limited. */
const HOME_FOLDER = "wx";
const PROGRAM_FOLDER = ["packages", "standalone", "current"];
const PROGRAMS = ["codex", "codex-code-mode-host"];
/** Holds the version of Tarvel whose programs were copied completely. */
const STAMP_FILE = ".tarvel-version";

const TARGET_TRIPLES = [
  "x86_64-unknown-linux-gnu",
  "x86_64-unknown-linux-musl",
  "aarch64-unknown-linux-gnu",
  "x86_64-apple-darwin",
  "aarch64-apple-darwin",
  "x86_64-pc-windows-msvc",
  "aarch64-pc-windows-msvc",
];

export interface AppServerHome {
  path: string;
  /** The copies of the two programs. */
  binaries: string[];
}

interface Copy {
  from: string;
  to: string;
}

/** Lays out the app server's private Codex home in the temporary folder. The user's own home is never touched. */
export async function prepareAppServerHome(): Promise<AppServerHome> {
  const path = await join(await callHost("path|resolve_directory", { directory: "temp" }), HOME_FOLDER);
  checkSocketPath(controlSocketPath(path));
  const folder = await join(path, ...PROGRAM_FOLDER);
  await callHost("fs|mkdir", { path: folder });

  const copies: Copy[] = [];
  for (const name of PROGRAMS) {
    const from = await findBundled(name);
    copies.push({ from, to: await join(folder, from.endsWith(".exe") ? `${name}.exe` : name) });
  }
  await copyUnlessCurrent(copies, await join(folder, STAMP_FILE));

  const binaries = copies.map(({ to }) => to);
  checkLayout(path, binaries);
  return { path, binaries };
}

async function findBundled(name: string): Promise<string> {
  for (const triple of TARGET_TRIPLES) {
    const file = `${name}-${triple}${triple.includes("windows") ? ".exe" : ""}`;
    const path = await existingResource(file).catch(ignore);
    if (path) return path;
  }
  throw new Error(`bundled app-server binary is unavailable: ${name}`);
}

async function existingResource(file: string): Promise<string | undefined> {
  const path = await join(await callHost("path|resolve_directory", { directory: "resource" }), "binaries", file);
  return (await callHost("fs|exists", { path })) ? path : undefined;
}

async function copyUnlessCurrent(copies: Copy[], stampPath: string): Promise<void> {
  const version = await callHost("app|version");
  const stamp = await callHost("fs|read_text_file", { path: stampPath }).catch(ignore);
  const present = await Promise.all(copies.map(({ to }) => callHost("fs|exists", { path: to })));
  if (stamp === version && present.every(Boolean)) return;

  // The stamp is void while we copy, so that a copy which is cut short is never taken for a whole one.
  await callHost("fs|write_text_file", { path: stampPath, contents: "" });
  for (const copy of copies) await callHost("fs|copy_file", copy);
  await callHost("fs|write_text_file", { path: stampPath, contents: version });
}

function checkLayout(home: string, binaries: string[]): void {
  const withSlashes = (path: string) => path.replaceAll("\\", "/");
  const found = binaries.map((path) => withSlashes(path).replace(/\.exe$/i, ""));
  const expected = PROGRAMS.map((name) => [withSlashes(home).replace(/\/$/, ""), ...PROGRAM_FOLDER, name].join("/"));
  const missing = expected.filter((path) => !found.includes(path));
  if (missing.length === 0) return;
  const message = `Codex standalone layout is incomplete; missing ${missing.join(", ")}`;
  throw new CodexProcessError("CODEX_STANDALONE_BINARY_MISSING", message, { missing });
}

function join(...paths: string[]): Promise<string> {
  return callHost("path|join", { paths });
}
