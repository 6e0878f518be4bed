// Runs a program on a virtual desktop with a keyring of its own: tsx dev/on-desktop.ts PROGRAM [ARGUMENTS...]
import { once } from "node:events";
import { Desktop } from "./desktop";

const [program = "", ...args] = process.argv.slice(2);
const desktop = await Desktop.start("virtual");
try {
  const [status] = await once(desktop.launch(program, args, { stdio: "inherit" }), "exit");
  process.exitCode = status ?? 1;
} finally {
  await desktop.stop();
}
