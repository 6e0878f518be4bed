import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "@/components/button";
import { Dialog } from "@/components/dialog";
import { Notice } from "@/components/notice";
import { invokeCommand } from "./commands";
import { ignore } from "./error-text";
import { readStored, writeStored } from "./storage";
import { useAction } from "./use-action";

/** Offers to move a program that runs from a temporary place, on systems where the program asks for that. */
export function RelocatePrompt() {
  const { t } = useTranslation();
  const [shown, setShown] = useState(false);
  const move = useAction(() => invokeCommand("move_to_applications"));

  useEffect(() => {
    if (readStored("tarvel_relocate_dismissed") === "1") return;
    invokeCommand("app_install_status").then((status) => setShown(status.can_prompt), ignore);
  }, []);

  function dismiss() {
    writeStored("tarvel_relocate_dismissed", "1");
    setShown(false);
  }

  if (!shown) return null;
  return (
    <Dialog
      title={t("relocate.title")}
      description={t("relocate.body")}
      actions={
        <>
          <Button variant="outline" disabled={move.busy} onClick={dismiss}>
            {t("relocate.notNow")}
          </Button>
          <Button variant="brand" busy={move.busy} onClick={() => move.run()}>
            {t(move.busy ? "relocate.moving" : "relocate.move")}
          </Button>
        </>
      }
    >
      {move.error && <Notice tone="error">{move.error}</Notice>}
    </Dialog>
  );
}
