import { useEffect, useState } from "react";
import { useAppData } from "@/spine/data/data-provider";
import { normalizePlan } from "@/spine/data/profile";
import { useStore } from "@/spine/store";
import { createByokEditor } from "./editor";

/** The editor of the shown page, for the workspace's plan. It loads again whenever the plan changes. */
export function useByokEditor() {
  const { account, gateway } = useAppData();
  const plan = normalizePlan(account.tier);
  const [editor] = useState(createByokEditor);

  useEffect(() => {
    editor.setPlan(plan);
    return editor.stop;
  }, [editor, plan]);
  // Each sync replaces the gateway's record, and a sync is what confirms the plan to the program.
  // biome-ignore lint/correctness/useExhaustiveDependencies: the gateway is only the signal
  useEffect(() => editor.retryAfterSync(), [editor, gateway]);

  return { plan, editor, state: useStore(editor.store) };
}
