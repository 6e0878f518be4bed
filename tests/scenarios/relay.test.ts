import { execFileSync } from "node:child_process";
import { setTimeout as sleep } from "node:timers/promises";
import { relayPath } from "../../dev/company/addresses";
import type { Tokens } from "../../dev/company/state";
import type { CompanyProcessLine } from "../support/company-process";
import { JsonLinesProcess } from "../support/json-lines";
import { programPath, repositoryRoot } from "../support/programs";
import { test as base, expect } from "../support/scenario";

/** A network of the test's own: a loopback alone, which the test may take down. Undefined where none can be made. */
const test = base.extend<{ network: string | undefined }>({
  // biome-ignore lint/correctness/noEmptyPattern: the runner reads a fixture's needs from this pattern
  network: async ({}, use) => {
    const name = `tarvel-${process.pid}-${Date.now()}`;
    try {
      execFileSync("ip", ["netns", "add", name], { stdio: "pipe" });
    } catch {
      return use(undefined);
    }
    try {
      setLoopback(name, "up");
      await use(name);
    } finally {
      execFileSync("ip", ["netns", "delete", name]);
    }
  },
});

function setLoopback(network: string, state: "up" | "down") {
  execFileSync("ip", ["-n", network, "link", "set", "lo", state]);
}

test("a relay connection that died unseen is made anew, and a silent one is kept", { timeout: 180_000 }, async ({
  network,
  startApp,
  skip,
}) => {
  if (!network) return skip("no network namespace can be made here: that takes root, and the ip tool");
  const inNetwork = ["ip", "netns", "exec", network];
  const company = new JsonLinesProcess<CompanyProcessLine>(
    [...inNetwork, process.execPath, "--import", "tsx", "tests/support/company-process.ts"],
    { env: process.env, cwd: repositoryRoot },
  );
  try {
    const { url = "", tokens } = await company.nextLine((line) => line.url !== undefined);
    const app = startApp({
      command: [...inNetwork, programPath("tarvel-headless")],
      env: { TARVEL_RELAY_BASE: url.replace(/^http/, "ws") + relayPath },
    });
    await app.invoke("save_tokens", tokens as Tokens);
    await app.invoke("relay_start");
    await company.nextLine((line) => line.devices === 1);

    // Long enough for the system to have probed the silent connection, and been answered.
    await sleep(45_000);
    expect(company.lines.filter((line) => line.devices)).toEqual([{ devices: 1 }]);

    setLoopback(network, "down");
    company.send({ vanish: true });
    await company.nextLine((line) => line.vanished === true);
    setLoopback(network, "up");
    await expect.poll(() => company.lines.at(-1), { timeout: 90_000 }).toEqual({ devices: 2 });
    expect(await app.invoke("relay_status")).toBe(true);
  } finally {
    await company.stop();
  }
});
