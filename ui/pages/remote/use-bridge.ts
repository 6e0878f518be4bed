import { useState } from "react";
import { invokeCommand } from "@/spine/commands";
import { remoteOf } from "@/spine/data/app-data";
import { useAppData, useUpdateAppData } from "@/spine/data/data-provider";
import { errorText } from "@/spine/error-text";
import { readStartFailure, type StartFailure } from "./bridge-texts";

/** Starts and stops the phone remote. Its status goes into the application data, where it outlasts the page. */
export function useBridge() {
  const { cloud } = useAppData().remote;
  const updateAppData = useUpdateAppData();
  const [busy, setBusy] = useState<"starting" | "stopping">();
  const [failure, setFailure] = useState<StartFailure>();

  async function run(action: "start" | "stop") {
    if (busy) return;
    setBusy(action === "start" ? "starting" : "stopping");
    setFailure(undefined);
    try {
      await invokeCommand(`bridge_${action}`);
      updateAppData({ remote: remoteOf(await invokeCommand("bridge_status"), cloud) });
    } catch (error) {
      console.error(`[remote] bridge ${action} → ${errorText(error)}`);
      if (action === "start") setFailure(readStartFailure(error));
    } finally {
      setBusy(undefined);
    }
  }

  return { start: () => run("start"), stop: () => run("stop"), busy, failure };
}
