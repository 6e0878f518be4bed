import type { ComponentProps } from "react";
import { withCallerClasses } from "./class-names";

export const TONES = {
  neutral: "bg-muted text-muted-ink",
  brand: "border-brand/25 bg-brand-muted text-foreground",
  success: "border-success/25 bg-success/10 text-success-ink",
  warning: "border-warning/35 bg-warning/10 text-warning-ink",
  error: "border-destructive/25 bg-destructive/8 text-destructive-ink",
};

export const NOTICE = "wrap-anywhere rounded-lg border px-3 py-2 text-xs leading-relaxed";

interface NoticeProps extends ComponentProps<"div"> {
  tone?: keyof typeof TONES;
}

/** A message in a tinted box, which screen readers announce. */
export function Notice({ tone = "neutral", className, ...props }: NoticeProps) {
  return (
    <div
      role={tone === "error" ? "alert" : "status"}
      className={withCallerClasses(`${NOTICE} ${TONES[tone]}`, className)}
      {...props}
    />
  );
}
