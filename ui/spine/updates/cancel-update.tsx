import { useTranslation } from "react-i18next";
import { Button, type ButtonProps } from "@/components/button";
import { useStore } from "../store";
import { appUpdate, cancelAppUpdate } from "./app-update";

/** Beside each button that asks for an update, for as long as its check or its download goes on. */
export function CancelUpdateButton({ variant = "outline", size = "xs" }: Pick<ButtonProps, "variant" | "size">) {
  const { t } = useTranslation();
  const { busy } = useStore(appUpdate);
  if (!busy) return null;
  return (
    <Button variant={variant} size={size} data-testid="update-cancel" onClick={cancelAppUpdate}>
      {t("update.cancel")}
    </Button>
  );
}
