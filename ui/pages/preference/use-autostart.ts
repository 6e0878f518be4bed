import { useEffect, useState } from "react";
import { invokeCommand } from "@/spine/commands";
import { ignore } from "@/spine/error-text";

type Autostart = "on" | "off";

const stateOf = (enabled: boolean): Autostart => (enabled ? "on" : "off");

/** The start at sign-in as the program reports it, asked anew each time; undefined while it is not known. */
export function useAutostart() {
  const [state, setState] = useState<Autostart>();
  const [removed, setRemoved] = useState(false);

  useEffect(() => {
    invokeCommand("autolaunch_is_enabled").then((enabled) => setState(stateOf(enabled)), ignore);
  }, []);

  async function choose(value: Autostart): Promise<void> {
    try {
      await invokeCommand("set_autolaunch", { enable: value === "on" });
    } catch {
      return; // The row keeps showing what is set.
    }
    // What the system holds now, which is what the next visit will show.
    const now = await invokeCommand("autolaunch_is_enabled").then(stateOf, () => value);
    setState(now);
    setRemoved(now === "off");
  }

  return { state, removed, choose };
}
