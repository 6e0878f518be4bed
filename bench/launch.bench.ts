// From launch to "ui-ready" in the real window, against an empty page in the same web view.
import type { ChildProcess } from "node:child_process";
import { rmSync } from "node:fs";
import { createInterface } from "node:readline";
import type { Readable } from "node:stream";
import { setTimeout as delay } from "node:timers/promises";
import { Desktop, waitFor } from "../dev/desktop";
import { programPath } from "../tests/support/programs";
import { elapsedMs, median, report } from "./report";

const desktop = await Desktop.start("virtual");

async function timeLaunch(program: string, ready: (child: ChildProcess) => Promise<unknown>): Promise<number> {
  rmSync(desktop.profile.codexHome, { recursive: true, force: true });
  let child!: ChildProcess;
  const time = await elapsedMs(() => {
    child = desktop.launch(programPath(program), [], { stdio: ["ignore", "ignore", "pipe"] });
    return ready(child);
  });
  await desktop.end(child);
  // The web view's own processes take a moment to follow.
  await delay(300);
  return time;
}

async function saysLoaded(child: ChildProcess): Promise<void> {
  for await (const line of createInterface(child.stderr as Readable)) if (line === "loaded") return;
  throw new Error("The empty window did not load");
}

try {
  const [page, empty]: [number[], number[]] = [[], []];
  // One launch can take tens of milliseconds more or less on a busy machine, so the medians are of many.
  for (let round = 0; round < 21; round++) {
    page.push(
      await timeLaunch("tarvel", () => waitFor("ui-ready", () => desktop.bootStages().includes("ui-ready login"))),
    );
    empty.push(await timeLaunch("empty-window", saysLoaded));
  }
  report("launch to ui-ready, against an empty page", median(page), median(empty), 1.5);
} finally {
  await desktop.stop();
}
