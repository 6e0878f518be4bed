import { Copy } from "lucide-react";
import { QRCodeSVG } from "qrcode.react";
import { useTranslation } from "react-i18next";
import { RowButton } from "@/components/card";
import { ignore } from "@/spine/error-text";
import { pairingLink } from "./bridge-texts";

/** What a phone needs: the QR code, or else the address and the code to type. */
export function PairingDetails({ url, code }: { url: string; code: string }) {
  const { t } = useTranslation("translation", { keyPrefix: "remotePage" });
  return (
    <div className="flex flex-wrap items-center gap-4">
      <QRCodeSVG
        value={pairingLink(url, code)}
        title={t("qrCode")}
        size={144}
        level="Q"
        marginSize={2}
        fgColor="var(--foreground)"
        bgColor="var(--card)"
        className="rounded-lg border"
      />
      <div className="min-w-0 flex-1 basis-56 divide-y overflow-hidden rounded-lg border">
        <RowButton title={t("copyUrl")} onClick={() => navigator.clipboard?.writeText(url).catch(ignore)}>
          <span className="min-w-0 flex-1">
            <span className="block text-muted-ink text-xs">{t("accessUrl")}</span>
            <span className="wrap-anywhere font-mono">{url}</span>
          </span>
          <Copy className="size-4 text-muted-foreground" />
        </RowButton>
        <div className="px-4 py-2.5">
          <div className="text-muted-ink text-xs">{t("pairCode")}</div>
          <div className="font-mono font-semibold text-2xl tracking-[0.3em]">{code}</div>
        </div>
      </div>
    </div>
  );
}
