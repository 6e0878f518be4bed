import { t } from "i18next";
import { showAlert } from "@/components/alerts";
import { invokeCommand } from "@/spine/commands";
import { errorText } from "@/spine/error-text";
import type { SessionSummary } from "@/spine/records";
import { fileNameDate, saveVerified } from "@/spine/verified-save";

type Session = Pick<SessionSummary, "id" | "thread_name">;

const MAX_NAME_LENGTH = 60;

/** Saves a session as Markdown where the user chooses, and tells them how it went. */
export async function exportSession(session: Session): Promise<void> {
  try {
    const markdown = await invokeCommand("export_session_markdown", { id: session.id });
    const dialog = { defaultPath: exportFileName(session), filters: [{ name: "Markdown", extensions: ["md"] }] };
    if (await saveVerified(dialog, markdown, t("history.exportVerifyFailed"))) showAlert(t("history.exportOk"));
  } catch (failure) {
    showAlert(t("history.exportFailed", { msg: errorText(failure) }));
  }
}

export function exportFileName({ id, thread_name }: Session, date?: Date): string {
  const words = (thread_name || id).replace(/[\\/:*?"<>|\s]+/g, "-").replace(/^-+|-+$/g, "");
  const name = [...words].slice(0, MAX_NAME_LENGTH).join("") || "session";
  return `tarvel-session-${name}-${fileNameDate(date)}.md`;
}
