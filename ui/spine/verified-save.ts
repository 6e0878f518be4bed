import { ignore } from "./error-text";
import { callHost, type SaveDialogOptions } from "./host";

let saveCount = 0;

/**
 * Asks where to save, writes the file and reads it back, because security software can block a write without an error.
 * Gives the path, or null when the user cancelled. Fails with `verifyMessage` when the file holds something else.
 */
export async function saveVerified(
  dialog: SaveDialogOptions,
  content: string,
  verifyMessage: string,
): Promise<string | null> {
  const path = await callHost("dialog|save", dialog);
  if (!path) return null;

  // The probe goes first: an earlier export with the same content would make a blocked write look like a success.
  const probe = `tarvel-write-probe:${Date.now()}:${saveCount++}`;
  for (const contents of [probe, content]) {
    await callHost("fs|write_text_file", { path, contents });
    if ((await callHost("fs|read_text_file", { path }).catch(ignore)) !== contents) throw new Error(verifyMessage);
  }
  return path;
}

/** The local date in eight digits, for the name of an exported file. */
export function fileNameDate(date = new Date()): string {
  return String(date.getFullYear() * 10_000 + (date.getMonth() + 1) * 100 + date.getDate());
}
