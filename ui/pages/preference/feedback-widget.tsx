import { useEffect, useEffectEvent, useState } from "react";
import { loadFeedbackWidget, openFeedbackWidget } from "./feedback-sdk";

interface FeedbackWidgetProps {
  token: string;
  open: boolean;
  onOpenChange(open: boolean): void;
}

/** The feedback service's own widget, signed in with `token`. Give it a `key` of the token, so a new one starts afresh. */
export function FeedbackWidget({ token, open, onOpenChange }: FeedbackWidgetProps) {
  const [status, setStatus] = useState<"loading" | "ready" | "error">("loading");
  const closed = useEffectEvent(() => onOpenChange(false));

  useEffect(
    () =>
      loadFeedbackWidget(token, {
        identified: () => setStatus("ready"),
        closed,
        failed: () => setStatus("error"),
      }),
    [token],
  );
  useEffect(() => {
    if (open && status === "ready") openFeedbackWidget();
  }, [open, status]);

  return <span hidden data-testid="feedback-widget" data-status={status} />;
}
