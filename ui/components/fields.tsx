import { ChevronDown } from "lucide-react";
import type { ComponentProps, ReactNode } from "react";
import { withCallerClasses } from "./class-names";

const CONTROL = [
  "w-full min-w-0 rounded-lg border border-input bg-card px-2.5 font-normal text-foreground text-sm",
  "outline-hidden transition-colors placeholder:text-muted-foreground focus:border-foreground",
  "disabled:cursor-not-allowed disabled:opacity-50",
].join(" ");

/** The classes of each kind of control, of which none sets a property that another one sets. */
export const CONTROLS = {
  input: `${CONTROL} h-8 py-1`,
  textarea: `${CONTROL} py-2`,
  select: `${CONTROL} h-8 appearance-none truncate py-1 pr-8`,
};

/** Names the control inside it. */
export function Field({ label, children, className }: { label: ReactNode; children: ReactNode; className?: string }) {
  return (
    // biome-ignore lint/a11y/noLabelWithoutControl: the control is among the children
    <label className={withCallerClasses("flex min-w-0 flex-col gap-1 font-medium text-muted-ink text-xs", className)}>
      {label}
      {children}
    </label>
  );
}

export function Input({ className, ...props }: ComponentProps<"input">) {
  return <input spellCheck={false} className={withCallerClasses(CONTROLS.input, className)} {...props} />;
}

export function Textarea({ className, ...props }: ComponentProps<"textarea">) {
  return <textarea className={withCallerClasses(CONTROLS.textarea, className)} {...props} />;
}

/** The system's own list; the children are `option` elements. */
export function Select({ className, ...props }: ComponentProps<"select">) {
  return (
    <span className={withCallerClasses("relative flex min-w-0 items-center", className)}>
      <select className={CONTROLS.select} {...props} />
      <ChevronDown className="pointer-events-none absolute right-2.5 size-4 text-muted-foreground" />
    </span>
  );
}

export function Checkbox({ label, className, ...props }: ComponentProps<"input"> & { label: ReactNode }) {
  return (
    <label className={withCallerClasses("inline-flex cursor-pointer items-center gap-2 text-sm", className)}>
      <input type="checkbox" className="size-3.5 accent-brand-solid" {...props} />
      {label}
    </label>
  );
}
