import { CodexProcessError } from "../errors";

/** The smallest size that a system gives the path of a local socket. */
const PATH_LIMIT_BYTES = 104;

/** Where Codex puts its control socket in that home. */
export function controlSocketPath(codexHome: string): string {
  return `${codexHome.replace(/[/\\]$/, "")}/app-server.sock`;
}

/** Throws when no socket could be bound to the path. */
export function checkSocketPath(socketPath: string): void {
  const bytes = new TextEncoder().encode(socketPath).length;
  if (bytes < PATH_LIMIT_BYTES) return;
  const message = `app-server control socket path must be under ${PATH_LIMIT_BYTES} bytes (got ${bytes})`;
  throw new CodexProcessError("CODEX_HOME_TOO_LONG", message, { socketPath });
}
