import { X } from "lucide-react";
import { type ComponentProps, type ReactNode, useId, useLayoutEffect, useRef } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "./button";
import { cn } from "./class-names";

interface DialogProps extends Omit<ComponentProps<"dialog">, "title" | "onClose"> {
  title: ReactNode;
  description?: ReactNode;
  /** Buttons beside the title. */
  headerAction?: ReactNode;
  /** Buttons at the bottom. */
  actions?: ReactNode;
  /** Called for the close button, Escape and a click outside. A dialog without it cannot be closed. */
  onClose?: () => void;
  closeLabel?: string;
  closeTestId?: string;
}

/**
 * A modal dialog, open for as long as it is rendered. It is the web view's own, which keeps the focus inside,
 * gives it back afterwards, and adds nothing to the script that the first screen waits for.
 */
export function Dialog({
  title,
  description,
  headerAction,
  actions,
  onClose,
  closeLabel,
  closeTestId,
  children,
  className,
  ...props
}: DialogProps) {
  const { t } = useTranslation();
  const id = useId();
  const element = useRef<HTMLDialogElement>(null);
  const closeText = closeLabel ?? t("common.close");

  useLayoutEffect(() => {
    const dialog = element.current;
    dialog?.showModal();
    dialog?.focus();
    return () => dialog?.close();
  }, []);

  return (
    <dialog
      ref={element}
      tabIndex={-1}
      aria-labelledby={id}
      onCancel={(event) => {
        event.preventDefault();
        onClose?.();
      }}
      // The web view lets a second Escape close a dialog that refused the first.
      onClose={({ currentTarget }) => currentTarget.isConnected && !currentTarget.open && currentTarget.showModal()}
      onMouseDown={({ target, currentTarget }) => target === currentTarget && onClose?.()}
      className={cn(
        "m-auto flex max-h-[calc(100%-2rem)] w-[calc(100%-2rem)] max-w-md flex-col rounded-2xl border bg-popover",
        "text-left text-popover-foreground text-sm shadow-xl outline-hidden backdrop:bg-black/45",
        className,
      )}
      {...props}
    >
      <div className="flex items-center gap-2 px-5 pt-4 pb-1">
        <h2 id={id} className="flex-1 py-0.5 font-semibold text-base">
          {title}
        </h2>
        {headerAction}
        {onClose && (
          <Button
            variant="ghost"
            size="icon-sm"
            className="-mr-1.5"
            aria-label={closeText}
            title={closeText}
            data-testid={closeTestId}
            onClick={onClose}
          >
            <X />
          </Button>
        )}
      </div>
      {/* biome-ignore lint/a11y/noNoninteractiveTabindex: long content must scroll by keyboard */}
      <div tabIndex={0} className="flex min-h-0 flex-col gap-3 overflow-y-auto px-5 pt-1 pb-5 -outline-offset-2">
        {description && <p className="wrap-anywhere text-muted-foreground">{description}</p>}
        {children}
      </div>
      {actions && <div className="flex flex-wrap justify-end gap-2 border-t px-5 py-3">{actions}</div>}
    </dialog>
  );
}
