import { ignore } from "@/spine/error-text";
import { AppServerClient } from "../client";
import { AppServerPump } from "../session/pump";
import { spawnTransport } from "../transport";
import { buildLaunchDescription, type LaunchOptions } from "./description";
import { type AppServerHome, prepareAppServerHome } from "./home";

/** The one program that the host lets the page start. */
const SIDECAR = "binaries/codex";

export interface AppServer {
  client: AppServerClient;
  pump: AppServerPump;
  home: AppServerHome;
}

/**
 * Starts the page's own Codex app server. A failure leaves no process behind.
 * Aborting `lifetime` ends the server at any stage, even while the host is still starting it.
 */
export async function startAppServer(config?: LaunchOptions["config"], lifetime?: AbortSignal): Promise<AppServer> {
  const home = await prepareAppServerHome();
  const { args, env } = buildLaunchDescription({ codexHome: home.path, config });
  lifetime?.throwIfAborted();

  const transport = spawnTransport({ program: SIDECAR, sidecar: true, args, cwd: home.path, env });
  const client = new AppServerClient({ transport });
  const pump = new AppServerPump(client);
  // The kill is refused when the process has gone already.
  const close = () => pump.close().catch(ignore);
  lifetime?.addEventListener("abort", close);
  try {
    await client.start();
    await pump.bootstrapCapabilities();
    return { client, pump, home };
  } catch (error) {
    if (!lifetime?.aborted) await close();
    lifetime?.removeEventListener("abort", close);
    throw error;
  }
}
