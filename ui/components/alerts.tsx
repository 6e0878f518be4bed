import { useTranslation } from "react-i18next";
import { createStore, useStore } from "@/spine/store";
import { Button } from "./button";
import { Dialog } from "./dialog";

const alerts = createStore({ waiting: [] as string[] });

/** Tells the user something that they must acknowledge. Several alerts are shown one after another. */
export function showAlert(text: string): void {
  alerts.update({ waiting: [...alerts.get().waiting, text] });
}

/** Shows the alerts. The root view mounts it once. */
export function Alerts() {
  const { t } = useTranslation();
  const [text, ...later] = useStore(alerts).waiting;
  if (text === undefined) return null;

  const close = () => alerts.update({ waiting: later });
  return (
    <Dialog
      role="alertdialog"
      title="Tarvel"
      description={text}
      onClose={close}
      actions={<Button onClick={close}>{t("common.confirm")}</Button>}
    />
  );
}
