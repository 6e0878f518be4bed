import { chmodSync, existsSync, lstatSync, statSync, symlinkSync } from "node:fs";
import { offlineEnv } from "../../dev/agent";
import { commandRoadChecks } from "../support/command-road";
import type { Headless } from "../support/headless";
import { describe, expect, test } from "../support/scenario";

describe("the command road", () => {
  test.for(commandRoadChecks)("%s", ([, check], { app }) => check(app));

  test("lets a page of another origin call nothing", async ({ app }) => {
    for (const origin of ["https://evil.example", "http://tarvel.localhost.evil.example", "null", ""]) {
      for (const command of ["keychain_get", "plugin:app|version"]) {
        await expect(app.invoke(command, { key: "access_token" }, origin)).rejects.toThrow("not allowed by ACL");
      }
    }
  });
});

test("any path that names no file of the page gives the start page", async ({ app }) => {
  const asset = (path: string) => app.invoke<{ mime: string; base64: string }>("headless|asset", { path });
  const start = await asset("/index.html");
  expect(Buffer.from(start.base64, "base64").toString()).toContain("Tarvel is starting");
  for (const path of ["", "/", "/index.html/", "/FAVICON.ico", "/../../etc/passwd"]) {
    expect(await asset(path)).toEqual(start);
  }
  expect(await asset("/favicon%2D32x32.png")).toEqual({
    ...(await asset("/brand/favicon-32x32.png")),
    mime: "image/png",
  });
});

test("a written file keeps its permissions and stays behind its link", async ({ app, profile }) => {
  profile.write("dotfiles/notes", "old");
  chmodSync(profile.path("dotfiles/notes"), 0o640);
  symlinkSync("dotfiles/notes", profile.path("notes"));

  await app.invoke("plugin:fs|write_text_file", { path: profile.path("notes"), contents: "新" });

  expect(lstatSync(profile.path("notes")).isSymbolicLink()).toBe(true);
  expect(profile.read("dotfiles/notes")).toBe("新");
  expect(statSync(profile.path("dotfiles/notes")).mode & 0o777).toBe(0o640);
  const temp = await app.invoke<string>("plugin:path|resolve_directory", { directory: "temp" });
  expect(statSync(temp).mode & 0o777).toBe(0o700);
});

test("links and the tray reach the page", async ({ startApp }) => {
  const app = startApp({ args: ["https://other.example", "tarvel://at-start"] });
  expect(await app.invoke("plugin:deep-link|get_current")).toEqual(["tarvel://at-start"]);

  await app.invoke("headless|second_instance", { args: ["--autostart", "other://no", "TARVEL://later"] });
  expect(await app.nextEvent("deep-link://new-url")).toEqual(["TARVEL://later"]);
  await app.nextLine((line) => line.window === "show");

  await app.invoke("headless|tray_click", { id: "tray_update" });
  expect(await app.nextEvent("tray-check-update")).toBeNull();
  await app.invoke("headless|tray_click", { id: "tray_quit" });
  expect((await app.exited).code).toBe(0);
});

test.for<[string, (app: Headless) => Promise<unknown>]>([
  ["a reload", (app) => app.invoke("headless|page_load", { stage: "started" })],
  ["the exit", (app) => app.stop()],
])("the page's child ends with %s", async ([, end], { app }) => {
  const launch = { program: "binaries/codex", sidecar: true, args: ["app-server", "--stdio"], channel: 5 };
  const pid = await app.invoke("plugin:shell|spawn", { ...launch, env: offlineEnv });
  await app.invoke("plugin:shell|stdin_write", { pid, text: '{"id":1,"method":"nothing"}\n' });
  await app.nextLine((line) => line.channel === 5);

  await end(app);

  expect(existsSync(`/proc/${pid}`)).toBe(false);
});
