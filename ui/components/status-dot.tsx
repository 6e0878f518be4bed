import { cn } from "./class-names";

/** The colour of each state, for dots and bars. */
export const STATUS_FILLS = {
  ok: "bg-success",
  warn: "bg-warning",
  error: "bg-destructive",
  brand: "bg-brand",
  muted: "bg-ring",
};

export type Status = keyof typeof STATUS_FILLS;

/** Decoration only: the text beside it says what the colour means. */
export function StatusDot({ status, pulse = false }: { status: Status; pulse?: boolean }) {
  return (
    <span className={cn("relative inline-flex size-2 shrink-0 rounded-full", STATUS_FILLS[status])}>
      {pulse && <span className="absolute inset-0 rounded-full bg-inherit opacity-60 motion-safe:animate-ping" />}
    </span>
  );
}
