import { t } from "i18next";
import { useEffect, useRef, useState } from "react";
import { errorText } from "@/spine/error-text";

const STATUS_MS = 4000;

/**
 * A save button's state, and the status line below it, which clears itself a while after the save. A save that
 * resolves with a text shows that text; with nothing it shows nothing.
 */
export function useSave(save: () => Promise<string | undefined>) {
  const [busy, setBusy] = useState(false);
  const [status, setStatus] = useState<{ text: string; failed: boolean }>();
  const timer = useRef<ReturnType<typeof setTimeout>>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);

  function show(text: string, failed: boolean): void {
    setStatus({ text, failed });
    clearTimeout(timer.current);
    timer.current = setTimeout(() => setStatus(undefined), STATUS_MS);
  }

  async function run(): Promise<void> {
    if (busy) return;
    setBusy(true);
    try {
      const text = await save();
      if (text !== undefined) show(text || t("software.saved"), false);
    } catch (failure) {
      show(t("common.failPrefix", { msg: errorText(failure) }), true);
    } finally {
      setBusy(false);
    }
  }

  return { run, busy, status };
}
