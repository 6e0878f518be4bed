import { chmodSync, existsSync, lstatSync, statSync, symlinkSync } from "node:fs";
import { offlineEnv } from "../../dev/agent";
import { version } from "../../package.json";
import type { Headless } from "../support/headless";
import { describe, expect, test } from "../support/scenario";

describe("the command road", () => {
  test("refuses what is unknown, mistyped or not granted, and says why", async ({ app }) => {
    const refusals: [string, object, string][] = [
      ["App_install_status", {}, "Command App_install_status not found"],
      ["plugin:window|title", {}, "Command plugin:window|title not found"],
      ["plugin:fs|remove", {}, "Command plugin:fs|remove not allowed by ACL"],
      ["plugin:shell|execute", {}, "Command plugin:shell|execute not allowed by ACL"],
      ["set_autolaunch", {}, "invalid argument `enable` of command `set_autolaunch`: missing field"],
      ["codex_onboarding_record", { event: "e", elapsedMs: -1 }, "invalid argument `elapsedMs`"],
      ["move_to_applications", {}, "仅 macOS 支持"],
      ["plugin:opener|open_url", { url: "file:///etc/passwd" }, "Not allowed to open url file:///etc/passwd"],
      ["plugin:shell|spawn", { program: "sh", sidecar: true, args: [], channel: 1 }, "configured shell scope: sh"],
      ["plugin:shell|spawn", { program: "binaries/codex", args: [], channel: 1 }, "configured shell scope"],
    ];
    for (const [command, args, error] of refusals) await expect(app.invoke(command, args)).rejects.toThrow(error);
    expect(await app.invoke("plugin:app|version", { extra: "ignored" })).toBe(version);
  });

  test("lets a page of another origin call nothing", async ({ app }) => {
    for (const origin of ["https://evil.example", "http://tarvel.localhost.evil.example", "null", ""]) {
      for (const command of ["keychain_get", "plugin:app|version"]) {
        await expect(app.invoke(command, { key: "access_token" }, origin)).rejects.toThrow("not allowed by ACL");
      }
    }
  });

  test("answers malformed, huge and deeply nested messages with an error, and goes on", async ({ app }) => {
    const call = (args: string) => `{"id":99,"cmd":"app_install_status","args":${args}}`;
    const messages = [
      ["{", null, "invalid JSON"],
      ["[]", null, "expected an object"],
      ['{"id":99,"cmd":7}', 99, "expected a string"],
      [call("[".repeat(1e6) + "]".repeat(1e6)), 99, "nested more than"],
      [call(`"${"x".repeat(2 ** 26)}"`), 99, "larger than"],
    ] as const;
    for (const [message, id, error] of messages) {
      app.send(message);
      expect(await app.nextLine((line) => line.ok === false)).toMatchObject({
        id,
        error: expect.stringContaining(error),
      });
    }
    expect(await app.invoke("app_install_status")).toEqual({ in_applications: true, app_path: "", can_prompt: false });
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
