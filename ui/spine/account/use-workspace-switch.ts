import { useEffect, useState } from "react";
import { invokeCommand } from "../commands";
import { useAppData, useUpdateAppData } from "../data/data-provider";
import { gatewayAfter } from "../data/gateway";
import { errorText, hasKind, ignore } from "../error-text";
import type { WorkspaceList } from "../records";
import { sendWindowEvent, useWindowEvent } from "../window-events";
import { firstListedId, listWorkspaces, readActiveWorkspace, uniqueWorkspaces } from "../workspaces";
import { switchWorkspace } from "./switch-workspace";

export type WorkspaceSwitch = ReturnType<typeof useWorkspaceSwitch>;

/** A resync refused because the personal ChatGPT mode is on has a message of its own. */
interface SwitchFailure {
  text: string;
  chatgptMode: boolean;
}

export function useWorkspaceSwitch(menuOpen: boolean) {
  const { workspace, codex } = useAppData();
  const updateAppData = useUpdateAppData();
  const [list, setList] = useState<WorkspaceList>();
  const [storedId, setStoredId] = useState<string | null>(null);
  const [switchingTo, setSwitchingTo] = useState<string>();
  const [error, setError] = useState<SwitchFailure>();

  useEffect(() => {
    if (!menuOpen) return setError(undefined);
    listWorkspaces().catch(ignore).then(setList);
    readActiveWorkspace().then(setStoredId, ignore);
  }, [menuOpen]);
  useWindowEvent("tarvel:workspace-resolved", () => readActiveWorkspace().then(setStoredId, ignore));

  /** Answers whether it worked. */
  async function switchTo(id: string): Promise<boolean> {
    setSwitchingTo(id);
    setError(undefined);
    try {
      updateAppData({ gateway: gatewayAfter(await switchWorkspace(id)), workspace: { ...workspace, id } });
      setStoredId(id);
      sendWindowEvent("tarvel:refresh-account");
      if (codex.running) invokeCommand("restart_codex").catch(ignore);
      return true;
    } catch (failure) {
      setError({ text: errorText(failure), chatgptMode: hasKind(failure, "chatgpt_mode") });
      return false;
    } finally {
      setSwitchingTo(undefined);
    }
  }

  return {
    entries: list ? uniqueWorkspaces(list) : [],
    currentId: list && firstListedId(list, workspace.id, storedId),
    switchingTo,
    error,
    switchTo,
  };
}
