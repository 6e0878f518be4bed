import { AudioLines, Mic, MicOff, Phone, PhoneOff } from "lucide-react";
import { useTranslation } from "react-i18next";
import { Badge, type BadgeProps } from "@/components/badge";
import { Button } from "@/components/button";
import { Card, RowCard, SettingRow } from "@/components/card";
import { Notice } from "@/components/notice";
import { Page, Section } from "@/components/page";
import { type Status, StatusDot } from "@/components/status-dot";
import { PAGE_ICONS } from "@/spine/shell/navigation";
import { usePlayback, useVoiceCall } from "./use-voice-call";
import { type CallState, type CallView, IN_CALL } from "./voice-call";

type Look = { badge: BadgeProps["variant"]; dot: Status; pulse?: boolean };
const QUIET: Look = { badge: "neutral", dot: "muted" };
const FAILED: Look = { badge: "destructive", dot: "error" };

const LOOKS: Record<CallState, Look> = {
  idle: QUIET,
  "requesting-permission": QUIET,
  connecting: QUIET,
  connected: { badge: "success", dot: "ok", pulse: true },
  ending: QUIET,
  ended: QUIET,
  error: FAILED,
  unavailable: FAILED,
};

export default function VoicePage() {
  const { t } = useTranslation("translation", { keyPrefix: "voicePage" });
  const call = useVoiceCall();
  const playback = usePlayback(call.remoteStream);
  const look = LOOKS[call.state];
  const inCall = IN_CALL.includes(call.state);

  return (
    <Page icon={PAGE_ICONS.voice} title={t("title")}>
      <Card className="flex flex-col gap-3">
        <div className="flex items-center gap-3">
          <span className="flex size-9 shrink-0 items-center justify-center rounded-lg bg-brand-muted text-brand-ink">
            <AudioLines className="size-4.5" />
          </span>
          <h2 className="min-w-0 flex-1 font-medium text-sm">{t("cardTitle")}</h2>
          <StatusDot status={look.dot} pulse={look.pulse} />
          <Badge variant={look.badge} data-testid="voice-state">
            {t(`states.${call.state}`)}
          </Badge>
        </div>
        <p className="text-muted-foreground text-xs leading-relaxed">{t("cardDescription")}</p>
        <div className="flex flex-wrap gap-2">
          {inCall ? (
            <>
              <Button variant="outline" disabled={call.state !== "connected"} onClick={call.toggleMute}>
                {call.muted ? <MicOff /> : <Mic />}
                {t(call.muted ? "unmute" : "mute")}
              </Button>
              <Button variant="destructive" onClick={() => void call.end()}>
                <PhoneOff />
                {t("end")}
              </Button>
            </>
          ) : (
            <Button variant="brand" disabled={call.state === "unavailable"} onClick={() => void call.start()}>
              <Phone />
              {t("start")}
            </Button>
          )}
        </div>
        {call.error && <Notice tone="error">{call.error}</Notice>}
        {call.state === "unavailable" && <Notice tone="warning">{t("errors.unavailable")}</Notice>}
      </Card>

      <Section title={t("transcriptSection")}>
        <Card data-testid="voice-transcript" className="wrap-anywhere whitespace-pre-wrap text-sm">
          {call.transcript || <span className="text-muted-foreground">{t("transcriptEmpty")}</span>}
        </Card>
      </Section>

      <Section title={t("transportSection")}>
        <MediaRows {...call} inCall={inCall} />
      </Section>
      {/* biome-ignore lint/a11y/useMediaCaption: the assistant's voice, whose words the transcript shows */}
      <audio ref={playback} autoPlay hidden aria-label={t("speaker")} />
    </Page>
  );
}

function MediaRows({ inCall, muted, remoteStream, eventCount, lastEventType }: CallView & { inCall: boolean }) {
  const { t } = useTranslation("translation", { keyPrefix: "voicePage" });
  const microphone = inCall ? (muted ? "muted" : "live") : "idle";
  const rows = [
    ["microphone", t(microphone)],
    ["speaker", t(remoteStream ? "live" : "idle")],
    ["events", lastEventType === undefined ? String(eventCount) : `${eventCount} · ${lastEventType}`],
  ] as const;
  return (
    <RowCard>
      {rows.map(([label, value]) => (
        <SettingRow key={label} title={t(label)} data-testid={`voice-${label}`}>
          <span className="wrap-anywhere text-muted-ink">{value}</span>
        </SettingRow>
      ))}
    </RowCard>
  );
}
