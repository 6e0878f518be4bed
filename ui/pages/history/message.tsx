import { memo } from "react";
import { useTranslation } from "react-i18next";
import type { TranscriptRow } from "@/app-server/session/transcript-rows";
import { cn } from "@/components/class-names";
import type { TokenUsage } from "@/spine/records";
import { costText } from "./cost";

/** Takes a row's members, not the row: rows are copied on every change, and only the one that streams should redraw. */
export const Message = memo(function Message({
  role,
  text,
  tokens,
  model,
}: Pick<TranscriptRow, "role" | "text" | "tokens" | "model">) {
  const { t } = useTranslation();
  const isUser = role === "user";
  return (
    <li className={cn("flex [contain-intrinsic-height:auto_5rem] [content-visibility:auto]", isUser && "justify-end")}>
      <div className={cn("min-w-0 max-w-[85%] rounded-xl px-3.5 py-2", isUser ? "bg-brand-muted" : "bg-muted")}>
        <div className="font-medium text-[11px] text-muted-ink uppercase tracking-wide">
          {t(isUser ? "history.roleUser" : "history.roleAssistant")}
        </div>
        <p className="wrap-anywhere whitespace-pre-wrap text-sm">{text}</p>
        {!isUser && tokens && <TokenLine tokens={tokens} model={model} />}
      </div>
    </li>
  );
});

function TokenLine({ tokens, model }: { tokens: Partial<TokenUsage>; model?: string }) {
  const { t, i18n } = useTranslation();
  const { input = 0, cached_input: cached = 0, output = 0, reasoning_output: reasoning = 0 } = tokens;
  return (
    <div className="mt-2 flex flex-wrap items-center gap-x-2.5 gap-y-0.5 text-[11px] text-muted-ink tabular-nums">
      {model && (
        <span title={t("history.modelTip")} className="wrap-anywhere rounded bg-background px-1.5 font-mono">
          {model}
        </span>
      )}
      <span title={t("history.tokensInputTip")}>↑ {input.toLocaleString(i18n.language)}</span>
      {cached > 0 && <span title={t("history.tokensCachedTip")}>{t("history.tokensCached", { count: cached })}</span>}
      <span title={t("history.tokensOutputTip")}>↓ {output.toLocaleString(i18n.language)}</span>
      {reasoning > 0 && <span>({t("history.tokensReasoning", { count: reasoning })})</span>}
      <span title={t("history.costMeteredTip")}>{costText(tokens, model)}</span>
    </div>
  );
}
