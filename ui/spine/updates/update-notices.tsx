import { X } from "lucide-react";
import { useTranslation } from "react-i18next";
import { Button } from "@/components/button";
import { Dialog } from "@/components/dialog";
import { Notice } from "@/components/notice";
import { callHost } from "../host";
import { DOWNLOAD_PAGE_URL } from "../settings";
import { useStore } from "../store";
import { appUpdate, checkAppUpdate } from "./app-update";
import { CancelUpdateButton } from "./cancel-update";

export function UpdateBanner() {
  const { t } = useTranslation();
  const { offered, forced, status, asked, busy } = useStore(appUpdate);
  if (!offered || forced) return null;

  const offer = t("update.availableBanner", { version: offered });
  return (
    <aside
      aria-label={offer}
      data-testid="update-banner"
      className="flex items-center gap-3 border-b bg-brand-muted py-1.5 pr-2 pl-4 text-[13px]"
    >
      <span className="shrink-0 font-medium">{offer}</span>
      <Button
        variant="brand"
        size="xs"
        busy={busy}
        data-testid="update-banner-install"
        onClick={() => checkAppUpdate("interactive")}
      >
        {t("update.updateNow")}
      </Button>
      <CancelUpdateButton />
      <span role="status" className="min-w-0 flex-1 text-muted-ink text-xs">
        {asked && status?.()}
      </span>
      <Button
        variant="ghost"
        size="icon-xs"
        data-testid="update-banner-dismiss"
        title={t("update.dismiss")}
        aria-label={t("update.dismiss")}
        onClick={() => appUpdate.update({ offered: undefined })}
      >
        <X />
      </Button>
    </aside>
  );
}

export function ForcedUpdateDialog() {
  const { t } = useTranslation();
  const { forced, status, asked, busy } = useStore(appUpdate);
  if (!forced) return null;

  return (
    <Dialog
      role="alertdialog"
      data-testid="force-update-modal"
      title={t("update.forceTitle")}
      description={t("update.forceBody", { current: forced.current || "?", min: forced.min })}
      actions={
        <>
          <Button variant="outline" onClick={() => callHost("opener|open_url", { url: DOWNLOAD_PAGE_URL })}>
            {t("update.forceDownload")}
          </Button>
          <CancelUpdateButton size="default" />
          <Button variant="brand" busy={busy} onClick={() => checkAppUpdate("interactive")}>
            {t("update.forceAction")}
          </Button>
        </>
      }
    >
      {asked && <Notice>{status?.()}</Notice>}
    </Dialog>
  );
}
