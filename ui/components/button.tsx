import type { ComponentProps } from "react";
import { withCallerClasses } from "./class-names";
import { Spinner } from "./spinner";

const BASE = [
  "inline-flex shrink-0 cursor-pointer select-none items-center justify-center whitespace-nowrap font-medium",
  "transition-colors disabled:cursor-not-allowed disabled:opacity-50 [&_svg]:shrink-0",
].join(" ");

const VARIANTS = {
  default: "bg-primary text-primary-foreground enabled:hover:bg-primary/85",
  brand: "bg-brand-solid text-brand-foreground enabled:hover:brightness-90",
  outline: "border border-input bg-card enabled:hover:bg-accent",
  ghost:
    "enabled:hover:bg-foreground/5 aria-pressed:bg-foreground/8 aria-selected:bg-foreground/8 aria-[current=page]:bg-foreground/8",
  destructive: "bg-destructive/10 text-destructive-ink enabled:hover:bg-destructive/15",
  link: "text-brand-ink underline-offset-4 enabled:hover:underline",
};

/** A link has no box of its own; it keeps the size's text and icon. */
const LINK_BOX = "h-auto rounded-sm px-0";

const SIZES = {
  default: { box: "h-8 rounded-lg px-3", content: "gap-1.5 text-sm [&_svg]:size-4" },
  sm: { box: "h-7 rounded-md px-2.5", content: "gap-1.5 text-[13px] [&_svg]:size-3.5" },
  xs: { box: "h-6 rounded-md px-2", content: "gap-1 text-xs [&_svg]:size-3" },
  icon: { box: "size-8 rounded-lg", content: "[&_svg]:size-4" },
  "icon-sm": { box: "size-7 rounded-md", content: "[&_svg]:size-4" },
  "icon-xs": { box: "size-6 rounded-md", content: "[&_svg]:size-3.5" },
  /** The size of the text around it, for a link within a line. */
  inline: { box: "h-8 rounded-lg px-3", content: "gap-1.5 [&_svg]:size-4" },
};

export type ButtonVariant = keyof typeof VARIANTS;
export type ButtonSize = keyof typeof SIZES;

/** The classes of a button of this size and variant, of which none sets a property that another one sets. */
export function buttonClasses(size: ButtonSize, variant: ButtonVariant): string {
  const { box, content } = SIZES[size];
  return `${BASE} ${variant === "link" ? LINK_BOX : box} ${content} ${VARIANTS[variant]}`;
}

export interface ButtonProps extends ComponentProps<"button"> {
  variant?: ButtonVariant;
  size?: ButtonSize;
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
      className={withCallerClasses(buttonClasses(size, variant), className)}
      {...props}
    >
      {busy && <Spinner />}
      {children}
    </button>
  );
}
