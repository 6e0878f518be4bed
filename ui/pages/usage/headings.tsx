import type { ReactNode } from "react";
import { Badge } from "@/components/badge";
import { ADMIN_BASE_URL } from "@/spine/settings";

/** Where the texts send admins, written out. */
export const CONSOLE_HOST = new URL(ADMIN_BASE_URL).host;

/** A section title with its badge, if there is one. */
export function Titled({ children, badge }: { children: ReactNode; badge: string }) {
  return (
    <span className="flex items-center gap-2">
      {children}
      {badge && (
        <Badge variant="brand" className="capitalize">
          {badge}
        </Badge>
      )}
    </span>
  );
}

/** The figure that a card is about, with what it means beside it. */
export function Figure({ value, children }: { value: ReactNode; children?: ReactNode }) {
  return (
    <div className="flex flex-wrap items-baseline gap-x-2 gap-y-0.5">
      <span className="font-semibold text-2xl tracking-tight">{value}</span>
      <span className="text-muted-foreground text-xs">{children}</span>
    </div>
  );
}
