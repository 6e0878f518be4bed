import { t } from "i18next";
import { showAlert } from "@/components/alerts";
import type { LiveText } from "@/translations/language";
import { bridge } from "../bridge";
import { invokeWithResult } from "../commands";
import { errorText, ignore } from "../error-text";
import { subscribe } from "../events";
import { type AvailableUpdate, callHost, type DownloadMessage } from "../host";
import { asText, isRecord, parseJson } from "../json";
import { ADMIN_BASE_URL, DOWNLOAD_PAGE_URL } from "../settings";
import { createStore } from "../store";
import { trace } from "../trace";
import { recordUpdateCheck } from "./last-check";

interface AppUpdate {
  /** What the last check has to say. */
  status?: LiveText;
  /** The user has asked for a check. Until then `status` only repeats what the banner offers. */
  asked: boolean;
  /** That check, or its download, is under way. */
  busy: boolean;
  /** The version that the banner offers. */
  offered?: string;
  /** The admin server no longer accepts this version. */
  forced?: { current: string; min: string };
}

export const appUpdate = createStore<AppUpdate>({ asked: false, busy: false });

/** How the updater words a manifest that has no package for this system. */
const NO_PACKAGE = /fallback platforms|none of.*platform|no .*platform.*( found| available)/is;

/** A check that the user asked for, and its download, either of which they may cancel. */
interface Attempt {
  cancelled: boolean;
  /** The release that it downloads: letting it go stops the download. */
  rid?: number;
}

const attempts = new Set<Attempt>();

function say(status: LiveText | undefined): void {
  appUpdate.update({ status });
}

async function install({ rid, version }: AvailableUpdate, attempt: Attempt): Promise<void> {
  attempt.rid = rid;
  say(() => t("update.found", { version }));
  let total = 0;
  let downloaded = 0;
  const channel = bridge().openChannel<DownloadMessage>((message) => {
    if (message.kind === "started") total = message.contentLength ?? 0;
    else if (message.kind === "finished") say(() => t("update.installing"));
    else if (total > 0) {
      downloaded += message.chunkLength;
      say(() => t("update.downloading", { pct: Math.round((downloaded * 100) / total) }));
    }
  });
  await callHost("updater|download_and_install", { rid, channel: channel.id }).finally(() => channel.close());
  await callHost("process|restart");
}

function offer({ version }: AvailableUpdate): void {
  appUpdate.update({ offered: version, status: () => t("update.available", { version }) });
}

/**
 * Ends every check and download that the user asked for. A check goes on in the program until its answer, which is
 * then let go; a download stops at once.
 */
export function cancelAppUpdate(): void {
  for (const attempt of attempts) {
    attempt.cancelled = true;
    if (attempt.rid !== undefined) callHost("resources|close", { rid: attempt.rid }).catch(ignore);
  }
  attempts.clear();
  appUpdate.update({ busy: false, status: () => t("update.cancelled") });
}

/** A silent check only offers what it finds; an interactive one installs it and restarts the program. */
export async function checkAppUpdate(mode: "silent" | "interactive"): Promise<void> {
  const interactive = mode === "interactive";
  const attempt: Attempt = { cancelled: false };
  const sayIfAsked = (status: LiveText) => interactive && say(status);
  if (interactive) {
    attempts.add(attempt);
    appUpdate.update({ asked: true, busy: true, status: () => t("update.checking") });
    recordUpdateCheck();
  }

  let update: AvailableUpdate | null = null;
  try {
    update = await callHost("updater|check");
    if (attempt.cancelled) return;
    if (!update) sayIfAsked(() => t("update.upToDate"));
    else if (interactive) await install(update, attempt);
    else offer(update);
  } catch (failure) {
    if (attempt.cancelled) return;
    const msg = errorText(failure);
    if (NO_PACKAGE.test(msg)) {
      sayIfAsked(() => t("update.platformUnavailable", { base: DOWNLOAD_PAGE_URL }));
      trace(`update: no updater artifact published for this platform yet (${msg})`);
    } else {
      say(() => t("update.failed", { msg }));
      trace(`update check failed: ${msg}`);
    }
  } finally {
    if (update) callHost("resources|close", { rid: update.rid }).catch(ignore);
  }
  attempts.delete(attempt);
  if (interactive) appUpdate.update({ busy: false });
}

async function reportVersion(): Promise<void> {
  const answer = parseJson(await invokeWithResult("report_version", { adminUrl: ADMIN_BASE_URL }));
  const min = isRecord(answer) && answer.forceUpdate === true && asText(answer.minVersion);
  if (min) appUpdate.update({ forced: { min, current: await callHost("app|version").catch(() => "") } });
}

/** The installer has started this version again in place of the one that the user asked for. */
async function explainUpdateNotInstalled(): Promise<void> {
  const version = await callHost("updater|not_installed");
  if (version) showAlert(t("update.filesInUse", { version }));
}

/** The two checks at start, and the tray's "check for updates" from then on. */
export function watchAppUpdates(): void {
  explainUpdateNotInstalled().catch(ignore);
  reportVersion().catch(ignore);
  void checkAppUpdate("silent");
  subscribe("tray-check-update", () => checkAppUpdate("interactive"));
}
