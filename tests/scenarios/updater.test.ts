import { readdirSync } from "node:fs";
import packageJson from "../../package.json" with { type: "json" };
import type { Headless } from "../support/headless";
import { createSigningKey, signatureOf } from "../support/minisign";
import { test as base, expect } from "../support/scenario";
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

test("a package that is not exactly what the company signed never reaches the disk", async ({
  app,
  company,
  profile,
}) => {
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
