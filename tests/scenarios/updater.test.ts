import { mkdirSync, readdirSync, readFileSync, utimesSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import packageJson from "../../package.json" with { type: "json" };
import type { DownloadMessage } from "../../ui/spine/host";
import type { Headless } from "../support/headless";
import { createSigningKey, signatureOf } from "../support/minisign";
import { test as base, describe, expect } from "../support/scenario";
import { checkForUpdate as check, forgedUpdates, installUpdate, offerUpdate as offer } from "../support/updates";

// The built-in download address is reached through the company, as a proxy.
const test = base.extend<{ app: Headless }>({
  app: ({ startApp, company }, use) => use(startApp({ env: { ALL_PROXY: company.url } })),
});

const [major, minor, patch] = packageJson.version.split(".").map(Number) as [number, number, number];
const next = `${major}.${minor}.${patch + 1}`;

test("only a higher version is offered, until the page lets it go", async ({ app, company }) => {
  const offered = {
    [next]: next,
    [`v${major}.${minor + 10}.0`]: `${major}.${minor + 10}.0`,
    [`${next}-beta.1`]: `${next}-beta.1`,
    [packageJson.version]: undefined,
    [`${packageJson.version}-beta.1`]: undefined,
    "0.7.999": undefined,
  };
  for (const [version, expected] of Object.entries(offered)) {
    offer(company, version);
    expect((await check(app))?.version, version).toBe(expected);
  }

  offer(company, next);
  const update = await check(app);
  expect(update).toMatchObject({ currentVersion: packageJson.version, notes: "更快", date: null });
  await app.invoke("plugin:resources|close", { rid: update?.rid });
  await expect(app.invoke("plugin:updater|download_and_install", { rid: update?.rid, channel: 1 })).rejects.toThrow(
    "invalid",
  );
});

test("a manifest that is of no use says why", async ({ app, company }) => {
  const manifests: [object | string, RegExp][] = [
    [{ version: next, platforms: { "darwin-aarch64": {} } }, /none of.*platform/],
    [{ version: "latest" }, /not a semantic version/],
    ["<html>", /^update manifest: /],
  ];
  for (const [manifest, error] of manifests) {
    company.state.downloads["/tarvel/latest.json"] = manifest;
    await expect(check(app)).rejects.toThrow(error);
  }
  company.faults.fail("/download/*", 503);
  await expect(check(app)).rejects.toThrow("503");
});

test("a package that is not exactly what the company signed is never kept", async ({ app, company, profile }) => {
  const content = Buffer.from("MZ".repeat(100_000));
  profile.write("setup.exe", content);
  const key = createSigningKey(profile.path("key"));
  const sign = (...options: string[]) => signatureOf(profile.path("setup.exe"), key, ...options);
  const install = (signature: string) => installUpdate(app, company, next, content, signature);

  const good = sign("-t", `version:${next}`);
  await expect(install(good)).rejects.toThrow("no updater public key");
  await app.invoke("headless|updater_key", { key: key.publicKey });

  for (const { what, content: forged, signature, error } of forgedUpdates(profile.path("setup.exe"), key, next))
    await expect(installUpdate(app, company, next, forged, signature), what).rejects.toThrow(error);

  const written = () => readdirSync(profile.root, { recursive: true }).filter((name) => name.includes("tarvel-update"));
  expect(written()).toEqual([]);
  expect(app.lines).not.toContainEqual({ channel: 1, message: { kind: "finished" } });

  // Linux cannot run what it is then given; the installer's part is tested under Wine.
  for (const signature of [good, sign(), sign("-l")]) await expect(install(signature)).rejects.toThrow("os error");
  expect(written()).toHaveLength(1);
});

describe("a download", () => {
  const install = (app: Headless, rid?: number, channel = 1) =>
    app.invoke("plugin:updater|download_and_install", { rid, channel });
  const messages = (app: Headless) => app.lines.flatMap(({ message }) => (message ? [message as DownloadMessage] : []));
  const kept = (root: string) =>
    readdirSync(root, { recursive: true }).filter((name) => name.includes("tarvel-update"));

  test("costs no memory for its size, and one announced above the limit is refused before it starts", async ({
    startApp,
    company,
    profile,
  }) => {
    // What a download left when the program ended in its middle, which the next start removes.
    const privateFolder = join(profile.root, "tmp", `tarvel-${process.getuid?.()}`);
    mkdirSync(privateFolder, { recursive: true, mode: 0o700 });
    const abandoned = join(privateFolder, "tarvel-update-0badf00d.exe.1234abcd.tarvel-tmp");
    const anHourAgo = new Date(Date.now() - 3_600_000);
    writeFileSync(abandoned, "half");
    utimesSync(abandoned, anHourAgo, anHourAgo);
    const app = await startApp({ env: { ALL_PROXY: company.url } });
    const peakMegabytes = () =>
      Number(/VmHWM:\s*(\d+) kB/.exec(readFileSync(`/proc/${app.pid}/status`, "utf8"))?.[1]) / 1024;
    const key = createSigningKey(profile.path("key"));
    await app.invoke("headless|updater_key", { key: key.publicKey });
    profile.write("other.exe", "another package");
    offer(company, next, "", signatureOf(profile.path("other.exe"), key, "-t", `version:${next}`));
    const update = await check(app);

    company.faults.flood("/download/setup.exe", 3 * 2 ** 30, { once: true });
    await expect(install(app, update?.rid)).rejects.toThrow("response body is longer than 1073741824 bytes");
    expect(messages(app)).toEqual([]);

    // Whole, to its file, and checked there.
    const size = 300 * 2 ** 20;
    company.faults.flood("/download/setup.exe", size, { once: true });
    await expect(install(app, update?.rid)).rejects.toThrow("does not match");
    expect(messages(app)[0]).toEqual({ kind: "started", contentLength: size });
    const received = messages(app).reduce(
      (sum, message) => sum + (message.kind === "progress" ? message.chunkLength : 0),
      0,
    );
    expect(received).toBe(size);
    expect(peakMegabytes()).toBeLessThan(100);
    expect(kept(profile.root)).toEqual([]);
  });

  test("is given up when it comes too slowly, as is a check, and stops when the page lets its release go", async ({
    app,
    company,
    profile,
  }) => {
    offer(company, next, Buffer.alloc(600_000));
    const update = await check(app);

    // A byte a second keeps well within the stall limit.
    const trickle = company.faults.trickle("/download/*", 1000);
    const slow = await Promise.allSettled([check(app), install(app, update?.rid)]);
    expect(slow.map((outcome) => outcome.status === "rejected" && String(outcome.reason))).toEqual([
      expect.stringContaining("timed out: the body came at less than 8192 bytes a second"),
      expect.stringContaining("timed out: the body came at less than 8192 bytes a second"),
    ]);
    trickle.release();

    company.faults.stall("/download/setup.exe", { at: "mid-body" });
    const download = install(app, update?.rid, 2);
    await app.nextLine(({ channel }) => channel === 2);
    await app.invoke("plugin:resources|close", { rid: update?.rid });
    await expect(download).rejects.toThrow("cancelled");
    expect(kept(profile.root)).toEqual([]);
  }, 40_000);
});

test("an update that another program stopped is named by its version alone", async ({ startApp }) => {
  const told: Record<string, string | null> = {
    "--update-files-in-use=1.2.3": "1.2.3",
    "--update-files-in-use=1.2.3-beta.1": "1.2.3-beta.1",
    "--update-files-in-use=1.2.3<img src=x onerror=alert(1)>": null,
    "--update-files-in-use=1.2.3 was installed": null,
    "--update-files-in-use=1.2": null,
    "--update-files-in-use=": null,
    "--autostart": null,
  };
  for (const [argument, version] of Object.entries(told))
    expect(await startApp({ args: [argument] }).invoke("plugin:updater|not_installed"), argument).toBe(version);
});
