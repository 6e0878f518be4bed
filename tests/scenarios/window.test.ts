// The real program in its real window, on a virtual display.
import { setTimeout as delay } from "node:timers/promises";
import { expect, onTestFinished, test } from "vitest";
import { Desktop, waitFor } from "../../dev/desktop";
import { programPath } from "../support/programs";

const tarvel = programPath("tarvel");

async function startDesktop() {
  const desktop = await Desktop.start("virtual");
  onTestFinished(() => desktop.stop());
  const succeeds = (...command: [string, ...string[]]) => {
    try {
      return desktop.run(...command);
    } catch {
      return "";
    }
  };
  // Only a window manager can ask a window to close.
  desktop.launch("openbox");
  await waitFor("the window manager", () => succeeds("xdotool", "get_desktop"));
  const visibleWindow = () => succeeds("xdotool", "search", "--onlyvisible", "--name", "^Tarvel$");
  return {
    desktop,
    visibleWindow,
    reached: (stage: string) => waitFor(stage, () => desktop.bootStages().includes(stage)),
    /** Under load the window manager now and then lets a press go by, so the user presses again. */
    close: async (window: string) => {
      for (let press = 0; press < 5 && visibleWindow(); press++) {
        succeeds("timeout", "5", "xdotool", "windowactivate", "--sync", window, "key", "alt+F4");
        for (const deadline = Date.now() + 2_000; visibleWindow() && Date.now() < deadline; ) await delay(20);
      }
    },
  };
}

test("the window shows the page, hides on close, and comes back for a second launch with a link", async () => {
  const { desktop, visibleWindow, reached, close } = await startDesktop();
  const first = desktop.launch(tarvel);
  await reached("ui-ready login");
  const window = await waitFor("the window", visibleWindow);

  await close(window);
  expect(visibleWindow()).toBe("");

  const second = desktop.launch(tarvel, [`tarvel://auth?user_id=${crypto.randomUUID()}`]);
  await waitFor("the second launch to end", () => second.exitCode !== null || second.signalCode !== null);
  expect(second.exitCode).toBe(0);
  expect(await waitFor("the window", visibleWindow)).toBe(window);
  await reached("ui-ready workspace");
  expect(first.exitCode).toBeNull();
});

test("started at sign-in, the page gets ready in a hidden window", async () => {
  const { desktop, visibleWindow, reached } = await startDesktop();
  desktop.launch(tarvel, ["--autostart"]);
  await reached("ui-ready login");
  expect(visibleWindow()).toBe("");
  expect(desktop.bootStages()).not.toContain("boot-reload");
});
