import type { LucideIcon } from "lucide-react";
import { Popover } from "radix-ui";
import type { ComponentProps, ReactElement, ReactNode } from "react";
import { Button, type ButtonProps } from "./button";
import { cn } from "./class-names";

interface MenuProps extends ComponentProps<typeof Popover.Content> {
  /** The button that opens and closes the menu. */
  trigger: ReactElement;
  /** Stays visible between the button and the open menu. */
  above?: ReactNode;
  open: boolean;
  onOpenChange(open: boolean): void;
}

/** A panel of actions, and of anything else, that opens upwards and closes on Escape and on a press outside it. */
export function Menu({ trigger, above, open, onOpenChange, className, ...props }: MenuProps) {
  return (
    <Popover.Root open={open} onOpenChange={onOpenChange}>
      <Popover.Anchor className="flex flex-col gap-1">
        {above}
        <Popover.Trigger asChild>{trigger}</Popover.Trigger>
      </Popover.Anchor>
      <Popover.Portal>
        <Popover.Content
          side="top"
          align="start"
          sideOffset={6}
          collisionPadding={8}
          className={cn(
            "z-20 max-h-(--radix-popover-content-available-height) overflow-y-auto rounded-xl border bg-popover p-1.5",
            "text-popover-foreground shadow-lg outline-hidden",
            className,
          )}
          {...props}
        />
      </Popover.Portal>
    </Popover.Root>
  );
}

export function MenuItem({ icon: Icon, children, className, ...props }: ButtonProps & { icon?: LucideIcon }) {
  return (
    <Button
      variant="ghost"
      className={cn("w-full justify-start gap-2 px-2 font-normal text-[13px] -outline-offset-2", className)}
      {...props}
    >
      {Icon && !props.busy && <Icon className="opacity-70" />}
      {children}
    </Button>
  );
}

export function MenuDivider() {
  return <hr className="-mx-1.5 my-1.5" />;
}
