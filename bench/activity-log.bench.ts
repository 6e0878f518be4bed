import assert from "node:assert/strict";
import { startCompany } from "../dev/company/company";
import { Headless } from "../tests/support/headless";
import { createTestProfile } from "../tests/support/profile";
import { medianTimes, report } from "./report";

// The log is never shortened, so reading its newest events must not grow with it.

const line = `${JSON.stringify({
  id: "0123456789abcdef0123456789abcdef",
  ts: "2026-01-01T00:00:00Z",
  type: "config.sync",
  summary: "配置已同步",
  status: "ok",
  payload: { diagnostic_origin: "tarvel_config", failure_stage: null, models: 3 },
})}\n`;

const company = await startCompany();

function startWithLog(megabytes: number) {
  const profile = createTestProfile(company.url);
  profile.write(".codex/tarvel-activity.jsonl", line.repeat(Math.ceil((megabytes * 1e6) / Buffer.byteLength(line))));
  const app = new Headless(profile);
  return {
    read: async () => assert.equal((await app.invoke<unknown[]>("activity_log")).length, 300),
    stop: () => app.stop().finally(profile.remove),
  };
}

const small = startWithLog(1);
const large = startWithLog(100);
try {
  const times = await medianTimes({ small: small.read, large: large.read }, 31);
  report("newest activity, 100 MB log / 1 MB log", times.large, times.small, 2);
} finally {
  await Promise.all([small.stop(), large.stop(), company.stop()]);
}
