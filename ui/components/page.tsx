import { ArrowLeft, type LucideIcon } from "lucide-react";
import type { ComponentProps, ReactNode } from "react";
import { Button, type ButtonProps } from "./button";
import { cn } from "./class-names";

interface PageHeaderProps {
  icon?: LucideIcon;
  /** In place of the icon, such as a `BackButton`. */
  leading?: ReactNode;
  title: ReactNode;
  action?: ReactNode;
}

export function PageHeader({ icon: Icon, leading, title, action }: PageHeaderProps) {
  return (
    <header className="flex h-12 shrink-0 items-center gap-2 border-b px-5">
      {leading}
      {Icon && <Icon className="size-4 shrink-0 text-muted-foreground" />}
      <h1 className="min-w-0 flex-1 truncate font-semibold text-sm">{title}</h1>
      {action}
    </header>
  );
}

/** Leads from a detail view back to its list. It takes the focus from the row that was opened, which is gone. */
export function BackButton({ label, ...props }: ButtonProps & { label: string }) {
  return (
    <Button autoFocus variant="ghost" size="icon-sm" className="-ml-1.5" aria-label={label} title={label} {...props}>
      <ArrowLeft />
    </Button>
  );
}

/** The frame of every page: a header that stays, above a column that scrolls. */
export function Page({
  children,
  className,
  ...header
}: PageHeaderProps & { children: ReactNode; className?: string }) {
  return (
    <>
      <PageHeader {...header} />
      {/* biome-ignore lint/a11y/noNoninteractiveTabindex: a page without controls must still scroll by keyboard */}
      <div tabIndex={0} className="relative min-h-0 flex-1 overflow-y-auto rounded-b-xl -outline-offset-2">
        <div className={cn("mx-auto flex max-w-3xl flex-col gap-5 p-5", className)}>{children}</div>
      </div>
    </>
  );
}

interface SectionProps extends Omit<ComponentProps<"section">, "title"> {
  title: ReactNode;
  action?: ReactNode;
}

export function Section({ title, action, children, className, ...props }: SectionProps) {
  return (
    <section className={cn("flex min-w-0 flex-col gap-2", className)} {...props}>
      <div className="flex min-h-6 items-center gap-2">
        <h2 className="min-w-0 flex-1 font-medium text-muted-foreground text-xs">{title}</h2>
        {action}
      </div>
      {children}
    </section>
  );
}
