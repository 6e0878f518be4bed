import type { LucideIcon } from "lucide-react";
import type { ComponentProps, ReactNode } from "react";
import { cn } from "./class-names";
import { type Status, StatusDot } from "./status-dot";

export function Card({ className, ...props }: ComponentProps<"div">) {
  return <div className={cn("rounded-xl border bg-card p-4 text-card-foreground", className)} {...props} />;
}

/** A card of rows with a line between them. */
export function RowCard({ className, ...props }: ComponentProps<"div">) {
  return <Card className={cn("divide-y p-0", className)} {...props} />;
}

/** A row of a `RowCard` that opens something. */
export function RowButton({ className, ...props }: ComponentProps<"button">) {
  return (
    <button
      type="button"
      className={cn(
        "flex w-full cursor-pointer items-center gap-3 px-4 py-2.5 text-left text-sm -outline-offset-2",
        "transition-colors hover:bg-foreground/3",
        className,
      )}
      {...props}
    />
  );
}

interface SettingRowProps extends Omit<ComponentProps<"div">, "title"> {
  title: ReactNode;
  description?: ReactNode;
}

/** A row of a `RowCard`: what it is about at the left, and its controls (the children) at the right. */
export function SettingRow({ title, description, children, className, ...props }: SettingRowProps) {
  return (
    <div className={cn("flex flex-wrap items-center gap-x-4 gap-y-2 px-4 py-3", className)} {...props}>
      <div className="min-w-0 flex-1 basis-40">
        <div className="flex flex-wrap items-center gap-2 font-medium text-sm">{title}</div>
        {description && <div className="wrap-anywhere mt-0.5 text-muted-foreground text-xs">{description}</div>}
      </div>
      {children && <div className="flex max-w-full flex-wrap items-center gap-2 text-sm">{children}</div>}
    </div>
  );
}

interface StatusCardProps {
  icon: LucideIcon;
  label: string;
  status: Status;
  value: ReactNode;
  detail?: ReactNode;
  action?: ReactNode;
}

export function StatusCard({ icon: Icon, label, status, value, detail, action }: StatusCardProps) {
  return (
    <Card role="group" aria-label={label} className="flex min-w-0 flex-col gap-1">
      <div className="flex items-center gap-2 text-muted-foreground text-xs">
        <Icon className="size-4" />
        <span className="flex-1 font-medium">{label}</span>
        <StatusDot status={status} />
      </div>
      <div className="mt-1 flex flex-wrap items-center justify-between gap-x-2 gap-y-1">
        <span className="font-semibold text-lg tracking-tight">{value}</span>
        {action}
      </div>
      {detail && <div className="wrap-anywhere text-muted-foreground text-xs">{detail}</div>}
    </Card>
  );
}
