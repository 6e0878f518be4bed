import { t } from "i18next";
import { showAlert } from "@/components/alerts";
import { invokeCommand } from "@/spine/commands";
import { errorText } from "@/spine/error-text";
import { fileNameDate, saveVerified } from "@/spine/verified-save";

/** Saves the whole audit as JSON where the user chooses, and tells them how it went. */
export async function exportAudit(): Promise<void> {
  try {
    const audit = await invokeCommand("export_activity_audit");
    const dialog = {
      defaultPath: `tarvel-activity-audit-${fileNameDate()}.json`,
      filters: [{ name: "JSON", extensions: ["json"] }],
    };
    if (await saveVerified(dialog, audit, t("activity.exportVerifyFailed"))) showAlert(t("activity.exportOk"));
  } catch (failure) {
    showAlert(t("activity.exportFailed", { msg: errorText(failure) }));
  }
}
