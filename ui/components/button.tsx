import type { ComponentProps } from "react";
import { cn } from "./class-names";
import { Spinner } from "./spinner";

const VARIANTS = {
  default: "bg-primary text-primary-foreground enabled:hover:bg-primary/85",
  brand: "bg-brand-solid text-brand-foreground enabled:hover:brightness-90",
  outline: "border border-input bg-card enabled:hover:bg-accent",
  ghost:
    "enabled:hover:bg-foreground/5 aria-pressed:bg-foreground/8 aria-selected:bg-foreground/8 aria-[current=page]:bg-foreground/8",
  destructive: "bg-destructive/10 text-destructive-ink enabled:hover:bg-destructive/15",
  link: "h-auto rounded-sm px-0 text-brand-ink underline-offset-4 enabled:hover:underline",
};

const SIZES = {
  default: "h-8 gap-1.5 px-3 text-sm [&_svg]:size-4",
  sm: "h-7 gap-1.5 rounded-md px-2.5 text-[13px] [&_svg]:size-3.5",
  xs: "h-6 gap-1 rounded-md px-2 text-xs [&_svg]:size-3",
  icon: "size-8 [&_svg]:size-4",
  "icon-sm": "size-7 rounded-md [&_svg]:size-4",
  "icon-xs": "size-6 rounded-md [&_svg]:size-3.5",
};

export interface ButtonProps extends ComponentProps<"button"> {
  variant?: keyof typeof VARIANTS;
  size?: keyof typeof SIZES;
  /** Shows a spinner and disables the button. */
  busy?: boolean;
}

export function Button({
  variant = "default",
  size = "default",
  busy = false,
  disabled,
  className,
  children,
  ...props
}: ButtonProps) {
  return (
    <button
      type="button"
      disabled={disabled || busy}
      className={cn(
        "inline-flex shrink-0 cursor-pointer select-none items-center justify-center whitespace-nowrap rounded-lg",
        "font-medium transition-colors disabled:cursor-not-allowed disabled:opacity-50 [&_svg]:shrink-0",
        SIZES[size],
        VARIANTS[variant],
        className,
      )}
      {...props}
    >
      {busy && <Spinner />}
      {children}
    </button>
  );
}
