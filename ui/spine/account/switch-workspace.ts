import { invokeCommand } from "../commands";
import { errorText, retold } from "../error-text";
import type { ResyncResult } from "../records";
import { ADMIN_BASE_URL } from "../settings";
import { readActiveWorkspace, storeActiveWorkspace } from "../workspaces";

/** Makes a workspace the active one and configures Codex for it. When that fails, the previous one is put back. */
export async function switchWorkspace(id: string): Promise<ResyncResult> {
  const previous = await readActiveWorkspace();
  await storeActiveWorkspace(id);
  try {
    return await invokeCommand("resync_config_ws", { adminUrl: ADMIN_BASE_URL, workspace: id });
  } catch (failure) {
    await storeActiveWorkspace(previous).catch((rollback) => {
      throw retold(failure, `${errorText(failure)}; workspace rollback failed: ${errorText(rollback)}`);
    });
    throw failure;
  }
}
