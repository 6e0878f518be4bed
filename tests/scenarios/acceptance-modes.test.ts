import { execFile } from "node:child_process";
import { expect, onTestFinished, test } from "vitest";
import { Desktop, waitFor } from "../../dev/desktop";
import { checkNativeInstallMode, checkRedetectionMode, checkSignedInStateMode } from "../support/acceptance-modes";
import { programPath } from "../support/programs";

const tarvel = programPath("tarvel");

test("the process-level modes need no display, and leave a running instance alone", async () => {
  const desktop = await Desktop.start("virtual");
  onTestFinished(() => desktop.stop());
  desktop.profile.windows.removeStoreApp();
  const running = desktop.launch(tarvel, ["--autostart"]);
  await waitFor("the running instance", () => desktop.bootStages().includes("window-built"));

  const run = (argument: string, env: Record<string, string>) =>
    new Promise<{ status: number | null; output: string }>((resolve) => {
      const options = { env: { ...desktop.env, DISPLAY: undefined, ...env } };
      const child = execFile(tarvel, [argument], options, (_, output) => resolve({ status: child.exitCode, output }));
    });
  const system = { folder: desktop.profile.home, folderAsSeenInside: desktop.profile.home, run };
  await Promise.all(
    [checkSignedInStateMode, checkNativeInstallMode, checkRedetectionMode].map((check) => check(system)),
  );

  // A switch that is not exact starts the ordinary program, which cannot without a display.
  expect((await run("--tarvel-a1-fixture", { TARVEL_A1_ACCEPTANCE: "TRUE" })).status).toBe(101);
  expect(running.exitCode).toBeNull();
});
