import { CircleAlert, type LucideIcon } from "lucide-react";
import type { ComponentProps, ReactNode } from "react";
import { withCallerClasses } from "./class-names";
import { Spinner } from "./spinner";

interface StateProps extends ComponentProps<"div"> {
  label: ReactNode;
}

function State({ figure, label, children, className, ...props }: StateProps & { figure: ReactNode }) {
  return (
    <div
      className={withCallerClasses(
        "flex flex-col items-center gap-3 px-4 py-8 text-center text-muted-foreground text-sm",
        className,
      )}
      {...props}
    >
      {figure}
      <p className="wrap-anywhere max-w-sm">{label}</p>
      {children}
    </div>
  );
}

export function LoadingState(props: StateProps) {
  return <State role="status" figure={<Spinner className="size-5" />} {...props} />;
}

/** Children, such as a second line or a button, follow the label. */
export function EmptyState({ icon: Icon, ...props }: StateProps & { icon: LucideIcon }) {
  return <State figure={<Icon className="size-6" strokeWidth={1.5} />} {...props} />;
}

/** Children, such as a retry button, follow the label. */
export function ErrorState(props: StateProps) {
  return (
    <State role="alert" figure={<CircleAlert className="size-6 text-destructive" strokeWidth={1.5} />} {...props} />
  );
}
