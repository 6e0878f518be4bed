import type { LucideIcon } from "lucide-react";
import { type ReactNode, useId } from "react";
import { Button, type ButtonProps } from "./button";
import { cn } from "./class-names";

interface ChoiceProps<Value extends string, Extra = unknown> {
  /** Names the group for screen readers. */
  label: string;
  options: readonly ({ value: Value; label: ReactNode } & Extra)[];
  value: Value | undefined;
  onChange(value: Value): void;
}

/** A row of small buttons, of which one is pressed. */
export function SegmentedChoice<Value extends string>({ label, options, value, onChange }: ChoiceProps<Value>) {
  return (
    <fieldset aria-label={label} className="flex gap-0.5 rounded-lg border p-0.5">
      {options.map((option) => (
        <Button
          key={option.value}
          variant="ghost"
          size="xs"
          className="text-muted-ink aria-pressed:text-foreground"
          aria-pressed={option.value === value}
          onClick={() => onChange(option.value)}
        >
          {option.label}
        </Button>
      ))}
    </fieldset>
  );
}

/** Radio buttons as a list of boxes, each with a second line. */
export function RadioList<Value extends string>({
  label,
  options,
  value,
  onChange,
}: ChoiceProps<Value, { detail: ReactNode }>) {
  const name = useId();
  return (
    <div role="radiogroup" aria-label={label} className="flex flex-col gap-2 text-left">
      {options.map((option) => (
        <label
          key={option.value}
          className="flex cursor-pointer items-center gap-3 rounded-lg border bg-card px-3 py-2 transition-colors hover:bg-accent has-checked:border-brand has-checked:bg-brand/8"
        >
          <input
            type="radio"
            name={name}
            className="size-3.5 shrink-0 accent-brand-solid"
            checked={option.value === value}
            onChange={() => onChange(option.value)}
          />
          <span className="min-w-0">
            <span className="block truncate font-medium text-sm">{option.label}</span>
            <span className="block text-muted-ink text-xs">{option.detail}</span>
          </span>
        </label>
      ))}
    </div>
  );
}

/** An entry of the sidebar, or of a page's own list of tabs. Put these in a `nav`. */
export function NavItem({
  icon: Icon,
  current,
  children,
  className,
  ...props
}: ButtonProps & { icon: LucideIcon; current: boolean }) {
  return (
    <Button
      variant="ghost"
      aria-current={current ? "page" : undefined}
      className={cn(
        "h-7.5 w-full justify-start gap-2.5 px-2.5 -outline-offset-2",
        !current && "font-normal",
        className,
      )}
      {...props}
    >
      <Icon className={current ? "text-brand" : "text-muted-foreground"} />
      <span className="truncate">{children}</span>
    </Button>
  );
}
