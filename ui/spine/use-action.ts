import { useState } from "react";
import { errorText } from "./error-text";

/** Something a button starts: whether it is running, and the text of its last failure. `run` never rejects. */
export function useAction<Args extends unknown[]>(action: (...args: Args) => Promise<unknown>) {
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState("");

  async function run(...args: Args): Promise<void> {
    if (busy) return;
    setBusy(true);
    setError("");
    try {
      await action(...args);
    } catch (failure) {
      setError(errorText(failure));
    } finally {
      setBusy(false);
    }
  }

  return { run, busy, error };
}
