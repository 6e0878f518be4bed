import { readdirSync, readFileSync } from "node:fs";
import { setTimeout as delay } from "node:timers/promises";
import { startCompany } from "../dev/company/company";
import { Headless } from "../tests/support/headless";
import { createTestProfile } from "../tests/support/profile";
import { applyConfig, withholdCatalog } from "../tests/support/sync";
import { reportLimit } from "./report";

// The program stays in the tray for weeks and syncs all the while, so whatever a sync leaves behind adds up.

interface Usage {
  residentMegabytes: number;
  peakMegabytes: number;
  threads: number;
  files: number;
}

function usage(pid: number | undefined): Usage {
  const status = readFileSync(`/proc/${pid}/status`, "utf8");
  const megabytes = (field: string) => Number(new RegExp(`${field}:\\s*(\\d+) kB`).exec(status)?.[1]) / 1000;
  return {
    residentMegabytes: megabytes("VmRSS"),
    peakMegabytes: megabytes("VmHWM"),
    threads: readdirSync(`/proc/${pid}/task`).length,
    files: readdirSync(`/proc/${pid}/fd`).length,
  };
}

/**
 * What stays of its usage once a sync's worker, which ends just after it answers, is gone. The keeper's own sync every
 * few minutes may run meanwhile and hold a thread and a few files for a moment, so each amount is the least of a few
 * looks: whatever a sync leaves behind is there at every look.
 */
async function settledUsage(pid: number | undefined): Promise<Usage> {
  const looks: Usage[] = [];
  for (let look = 0; look < 5; look++) {
    await delay(200);
    looks.push(usage(pid));
  }
  const least = (field: keyof Usage) => Math.min(...looks.map((look) => look[field]));
  return {
    residentMegabytes: least("residentMegabytes"),
    peakMegabytes: least("peakMegabytes"),
    threads: least("threads"),
    files: least("files"),
  };
}

const company = await startCompany();
// Without a catalog to check, a sync does not start the agent, whose memory is not the program's.
withholdCatalog(company);
const profile = createTestProfile(company.url);
const app = new Headless(profile);
try {
  await app.signIn(company);
  const sync = () => applyConfig(app, company);
  // The first syncs fill what is meant to stay: the allocator's arenas and the network libraries' one-time tables.
  for (let round = 0; round < 200; round++) await sync();
  const warm = await settledUsage(app.pid);
  for (let round = 0; round < 2000; round++) await sync();
  const end = await settledUsage(app.pid);

  reportLimit("peak memory over 2,000 syncs", end.peakMegabytes, 40, "MB");
  // The allocator keeps what is freed and gives pages back in its own time, so the resident size wavers by about a
  // tenth of a megabyte with no trend. Half a megabyte is what a leak of 250 bytes a sync, one small string, adds.
  reportLimit("memory's growth over 2,000 syncs", end.residentMegabytes - warm.residentMegabytes, 0.5, "MB");
  reportLimit("threads' growth over 2,000 syncs", end.threads - warm.threads, 0, "threads");
  reportLimit("open files' growth over 2,000 syncs", end.files - warm.files, 0, "files");
} finally {
  await app.stop();
  await company.stop();
  await profile.remove();
}
