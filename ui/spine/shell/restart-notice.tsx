import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "@/components/button";
import { Notice } from "@/components/notice";
import { useAppData } from "../data/data-provider";
import { readStored, writeStored } from "../storage";
import { useWindowEvent } from "../window-events";

const DISMISSED_KEY = "tarvel.restartCodexDismissed";

/** A Codex that is already running does not read its configuration again. */
export function RestartNotice() {
  const { t } = useTranslation("translation", { keyPrefix: "shell.restartCodex" });
  const { running } = useAppData().codex;
  const [reason, setReason] = useState(readStored(DISMISSED_KEY) === "1" ? undefined : "configuration");

  useWindowEvent("tarvel:token-changed", () => {
    writeStored(DISMISSED_KEY, null);
    setReason("identity");
  });

  function dismiss() {
    writeStored(DISMISSED_KEY, "1");
    setReason(undefined);
  }

  if (!running || !reason) return null;
  return (
    <Notice tone="brand" className="flex items-center gap-4 rounded-xl px-4">
      <div className="flex-1">
        <p className="font-medium text-[13px]">{t(reason === "identity" ? "identityTitle" : "title")}</p>
        <p className="text-muted-ink">{t(reason === "identity" ? "identityBody" : "body")}</p>
      </div>
      <Button variant="outline" size="sm" onClick={dismiss}>
        {t("dismiss")}
      </Button>
    </Notice>
  );
}
