import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "@/components/button";
import { RadioList } from "@/components/choices";
import { Dialog } from "@/components/dialog";
import { Notice } from "@/components/notice";
import { formatDate } from "../format-date";
import { useAction } from "../use-action";
import type { DeviceLimit } from "./auth-requests";
import { kickDevice } from "./flows";
import { session } from "./session";

export function DeviceLimitDialog({ limit }: { limit: DeviceLimit }) {
  const { t } = useTranslation();
  const [choice, setChoice] = useState<{ limit: DeviceLimit; sessionId: string }>();
  // A choice made in an earlier list does not carry over to a new one.
  const chosen = choice?.limit === limit ? choice.sessionId : undefined;
  const kick = useAction(kickDevice);
  const cancel = () => kick.busy || session.update({ deviceLimit: undefined });

  const options = limit.devices.map(({ session_id, device_name, platform, last_seen_at }) => {
    const seen = last_seen_at && formatDate(last_seen_at, { dateStyle: "medium", timeStyle: "short" });
    return {
      value: session_id,
      label: device_name,
      detail: `${platform || "—"} · ${seen || t("deviceLimit.neverSeen")}`,
    };
  });

  return (
    <Dialog
      title={t("deviceLimit.title", { count: limit.devices.length, limit: limit.limit })}
      description={t("deviceLimit.desc")}
      onClose={cancel}
      actions={
        <>
          <Button variant="outline" disabled={kick.busy} onClick={cancel}>
            {t("deviceLimit.cancel")}
          </Button>
          <Button busy={kick.busy} disabled={!chosen} onClick={() => chosen && kick.run(limit, chosen)}>
            {t(kick.busy ? "deviceLimit.kicking" : "deviceLimit.confirm")}
          </Button>
        </>
      }
    >
      <RadioList
        label={t("deviceLimit.desc")}
        options={options}
        value={chosen}
        onChange={(sessionId) => setChoice({ limit, sessionId })}
      />
      {kick.error && <Notice tone="error">{t("login.error", { msg: kick.error })}</Notice>}
      <p className="text-muted-foreground text-xs">{t("deviceLimit.upsell")}</p>
    </Dialog>
  );
}
