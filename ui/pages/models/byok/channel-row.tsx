import { ChevronDown, ChevronUp, Trash2 } from "lucide-react";
import { useTranslation } from "react-i18next";
import { Badge } from "@/components/badge";
import { Button } from "@/components/button";
import { Checkbox } from "@/components/fields";
import { type Channel, PROVIDERS } from "./channels";
import type { ByokEditor } from "./editor";

interface ChannelRowProps {
  channel: Channel;
  position: number;
  isLast: boolean;
  editor: ByokEditor;
}

export function ChannelRow({ channel, position, isLast, editor }: ChannelRowProps) {
  const { t } = useTranslation("translation", { keyPrefix: "byok" });
  const { id, name, provider, path, models, fallbackEnabled } = channel;
  const { label, baseUrl } = PROVIDERS[provider];

  return (
    <div data-testid={`byok-channel-${id}`} className="flex flex-col gap-2 px-3 py-2.5">
      <div className="flex items-start gap-2">
        <div className="flex shrink-0 flex-col">
          <Button
            variant="ghost"
            size="icon-xs"
            aria-label={t("moveUp")}
            title={t("moveUp")}
            disabled={position === 0}
            onClick={() => editor.move(id, -1)}
          >
            <ChevronUp />
          </Button>
          <Button
            variant="ghost"
            size="icon-xs"
            aria-label={t("moveDown")}
            title={t("moveDown")}
            disabled={isLast}
            onClick={() => editor.move(id, 1)}
          >
            <ChevronDown />
          </Button>
        </div>
        <div className="flex min-w-0 flex-1 flex-col gap-1">
          <div className="flex min-w-0 flex-wrap items-center gap-1.5 text-sm">
            <span className="text-muted-ink tabular-nums">{position + 1}</span>
            <span className="min-w-0 truncate font-medium">{name}</span>
            <Badge>{label}</Badge>
            <Badge variant="outline">{t(`path_${path}`)}</Badge>
            {fallbackEnabled && !isLast && <Badge variant="brand">{t("fallback")}</Badge>}
          </div>
          <p className="wrap-anywhere font-mono text-muted-ink text-xs">{models.join(", ")}</p>
          <p className="wrap-anywhere text-muted-ink text-xs">{baseUrl}</p>
        </div>
        <Button
          variant="ghost"
          size="icon-sm"
          data-testid={`byok-remove-${id}`}
          aria-label={t("remove")}
          title={t("remove")}
          onClick={() => editor.remove(id)}
        >
          <Trash2 />
        </Button>
      </div>
      <div className="flex items-center justify-between gap-2 pl-8">
        <Checkbox
          label={t("enableFallback")}
          checked={fallbackEnabled}
          onChange={(event) => editor.setFallback(id, event.target.checked)}
        />
        <span className="text-muted-ink text-xs">{path === "direct" ? "keychain" : t("gatewayManaged")}</span>
      </div>
    </div>
  );
}
