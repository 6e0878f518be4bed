import type { ComponentProps } from "react";
import { cn } from "./class-names";

const VARIANTS = {
  neutral: "bg-muted text-muted-ink",
  brand: "bg-brand-muted text-brand-ink",
  success: "bg-success/12 text-success-ink",
  warning: "bg-warning/15 text-warning-ink",
  destructive: "bg-destructive/10 text-destructive-ink",
  outline: "border text-muted-ink",
};

export interface BadgeProps extends ComponentProps<"span"> {
  variant?: keyof typeof VARIANTS;
}

export function Badge({ variant = "neutral", className, ...props }: BadgeProps) {
  return (
    <span
      className={cn(
        "inline-flex h-5 shrink-0 items-center gap-1 whitespace-nowrap rounded-full px-2 font-medium text-xs [&_svg]:size-3",
        VARIANTS[variant],
        className,
      )}
      {...props}
    />
  );
}
