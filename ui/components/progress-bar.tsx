import { cn } from "./class-names";
import { STATUS_FILLS, type Status } from "./status-dot";

interface ProgressBarProps {
  label: string;
  /** From 0 to 100; left out while it is not known. */
  percent?: number;
  status?: Status;
  className?: string;
}

/** How much of `total` is `part`, at most 100; 0 when there is no total. */
export function percentOf(part: number, total: number): number {
  return total > 0 ? Math.min(100, (part * 100) / total) : 0;
}

export function ProgressBar({ label, percent, status = "brand", className }: ProgressBarProps) {
  return (
    <div
      role="progressbar"
      aria-label={label}
      aria-valuenow={percent === undefined ? undefined : Math.round(percent)}
      className={cn("h-1.5 overflow-hidden rounded-full bg-foreground/10", className)}
    >
      <div
        className={cn("h-full rounded-full", STATUS_FILLS[status], percent === undefined && "animate-pulse")}
        style={{ width: `${percent ?? 100}%` }}
      />
    </div>
  );
}
