import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { startCompany } from "../dev/company/company";
import { Headless } from "../tests/support/headless";
import { createTestProfile } from "../tests/support/profile";
import { medianTimes, report, reportLimit } from "./report";
import { generateRollouts, runOver, sessionId } from "./rollouts";

// These commands run on the window's thread: their time is time that the window stands still.

function peakMegabytes(pid: number | undefined): number {
  return Number(/VmHWM:\s*(\d+) kB/.exec(readFileSync(`/proc/${pid}/status`, "utf8"))?.[1]) / 1000;
}

const company = await startCompany();
const profile = createTestProfile(company.url);
const files = generateRollouts(profile.codexHome);
const app = new Headless(profile);
try {
  const id = sessionId(files.length - 1);
  const times = await medianTimes({
    count: () => runOver(files, "wc", "-l"),
    list: async () => assert.equal((await app.invoke<unknown[]>("codex_sessions")).length, 500),
    export: async () => assert.match(await app.invoke<string>("export_session_markdown", { id }), /\*\*assistant\*\*/),
    activity: async () => assert.equal((await app.invoke<unknown[]>("activity_log")).length, 200),
  });
  report("session list / wc -l, 1,000 rollouts", times.list, times.count, 1.5);
  report("Markdown export / wc -l", times.export, times.count, 1.5);
  report("activity view / wc -l", times.activity, times.count, 0.5);
  reportLimit("peak memory of the program", peakMegabytes(app.pid), 100, "MB");
} finally {
  await app.stop();
  await company.stop();
  await profile.remove();
}
