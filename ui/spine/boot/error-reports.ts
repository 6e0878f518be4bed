import { invokeCommand } from "../commands";
import { ignore } from "../error-text";
import { asText, isRecord } from "../json";
import { readStored } from "../storage";

function report(kind: string, message: string | undefined, cause: unknown): void {
  const error = { message: message || kind, kind };
  invokeCommand("record_client_error", error).catch(ignore);
  if (readStored("tarvel_error_reporting") !== "1") return;
  invokeCommand("report_error", { ...error, stack: isRecord(cause) ? asText(cause.stack) : null }).catch(ignore);
}

/** Uncaught errors go to the local activity log, and to the admin server only if the user agreed. */
export function installErrorReports(): void {
  window.addEventListener("error", ({ message, error }) => report("error", message, error));
  window.addEventListener("unhandledrejection", ({ reason }) =>
    report("unhandledrejection", asText(isRecord(reason) ? reason.message : reason), reason),
  );
}
