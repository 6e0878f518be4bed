import { existsSync } from "node:fs";
import { delimiter, join } from "node:path";

/** The system's Chromium, the engine that WebView2 is built on. */
export function chromiumPath(): string {
  const folders = process.env.PATH?.split(delimiter) ?? [];
  const path = folders.map((folder) => join(folder, "chromium")).find(existsSync);
  if (!path) throw new Error("chromium is not on PATH");
  return path;
}
