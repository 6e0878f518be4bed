import { expect } from "vitest";
import { version } from "../../package.json";
import type { Headless } from "./headless";

/** Checks of the command road that hold for `tarvel-headless` on every system, each with the name of its test. */
export const commandRoadChecks: [string, (app: Headless) => Promise<void>][] = [
  ["refuses what is unknown, mistyped or not granted, and says why", refusesWithReasons],
  ["answers malformed, huge and deeply nested messages with an error, and goes on", answersBadMessages],
];

async function refusesWithReasons(app: Headless): Promise<void> {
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
}

async function answersBadMessages(app: Headless): Promise<void> {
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
}
