import { useState } from "react";
import { invokeWithResult } from "@/spine/commands";
import { asText, isRecord, parseJson } from "@/spine/json";
import { ADMIN_BASE_URL } from "@/spine/settings";
import { useAction } from "@/spine/use-action";

async function fetchFeedbackToken(): Promise<string> {
  const answer = parseJson(await invokeWithResult("feedback_token", { adminUrl: ADMIN_BASE_URL }));
  const token = isRecord(answer) ? asText(answer.ssoToken) : undefined;
  if (!token) throw new Error("feedback token missing");
  return token;
}

/** A fresh sign-in for the feedback widget at each request. A failed request leaves the widget that there is. */
export function useFeedback() {
  const [token, setToken] = useState<string>();
  const [open, setOpen] = useState(false);
  const request = useAction(async () => {
    setToken(await fetchFeedbackToken());
    setOpen(true);
  });
  return { token, open, setOpen, request: request.run, busy: request.busy, error: request.error };
}
