import { invokeCommand } from "./commands";
import { callHost } from "./host";
import { ADMIN_BASE_URL } from "./settings";

const HOME_PATH = "/workspace";

/** The path and query when they stay on the admin server, else the console's home. */
export function sanitizeConsolePath(path: string, base = ADMIN_BASE_URL): string {
  if (!path || path.includes("\\") || !URL.canParse(path, base)) return HOME_PATH;
  const { origin, pathname, search } = new URL(path, base);
  return origin === new URL(base).origin && /^\/(?!\/)/.test(pathname) ? pathname + search : HOME_PATH;
}

/** Opens a page of the admin console in the browser, already signed in. */
export async function openConsolePage(path = HOME_PATH): Promise<void> {
  const url = await invokeCommand("console_auth_url", { adminUrl: ADMIN_BASE_URL, next: sanitizeConsolePath(path) });
  await callHost("opener|open_url", { url });
}
