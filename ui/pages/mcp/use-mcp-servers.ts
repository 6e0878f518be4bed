import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { showAlert } from "@/components/alerts";
import { invokeCommand } from "@/spine/commands";
import { useAppDataStore } from "@/spine/data/data-provider";
import { showMcpServers } from "@/spine/data/local-state";
import { errorText, ignore } from "@/spine/error-text";
import type { McpServer } from "@/spine/records";
import { splitArguments } from "./arguments";

export interface NewServer {
  name: string;
  command: string;
  args: string;
}

/** The servers of Codex's configuration, and the user's changes to them, one at a time. */
export function useMcpServers() {
  const { t } = useTranslation();
  const data = useAppDataStore();
  // None until the first answer.
  const [servers, setServers] = useState<McpServer[]>();
  const [busy, setBusy] = useState(false);

  async function load() {
    const listed = await invokeCommand("list_mcp_servers").catch(ignore);
    setServers(listed ?? []);
    if (listed) showMcpServers(data, listed);
  }

  // biome-ignore lint/correctness/useExhaustiveDependencies: once, when the page opens
  useEffect(() => void load(), []);

  async function change(call: () => Promise<unknown>, failure: "mcp.addFailed" | "mcp.removeFailed"): Promise<boolean> {
    if (busy) return false;
    setBusy(true);
    try {
      await call();
      await load();
      return true;
    } catch (error) {
      showAlert(t(failure, { msg: errorText(error) }));
      return false;
    } finally {
      setBusy(false);
    }
  }

  /** True when the server was added. */
  function add({ name, command, args }: NewServer): Promise<boolean> {
    const server = { name: name.trim(), command: command.trim(), args: splitArguments(args) };
    if (!server.name || !server.command) {
      showAlert(t("mcp.nameCommandRequired"));
      return Promise.resolve(false);
    }
    return change(() => invokeCommand("add_mcp_server", server), "mcp.addFailed");
  }

  function remove(name: string): Promise<boolean> {
    return change(() => invokeCommand("remove_mcp_server", { name }), "mcp.removeFailed");
  }

  return { servers, busy, add, remove };
}
