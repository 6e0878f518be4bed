// Codex starts the sidecar with every conversation: start, `initialize`, `tools/list`, exit.
import { spawnSync } from "node:child_process";
import { join } from "node:path";
import { programPath } from "../tests/support/programs";
import { medianTimes, report } from "./report";

const clientInfo = { name: "bench", version: "0" };
const input = [
  { id: 1, method: "initialize", params: { protocolVersion: "2025-06-18", capabilities: {}, clientInfo } },
  { method: "notifications/initialized" },
  { id: 2, method: "tools/list" },
]
  .map((message) => `${JSON.stringify({ jsonrpc: "2.0", ...message })}\n`)
  .join("");

function converse([program = "", ...args]: string[]): string {
  const { stdout, stderr } = spawnSync(program, args, { input, encoding: "utf8" });
  if (!stdout.includes('"inputSchema"')) throw new Error(`${program} listed no tools: ${stderr}`);
  return stderr;
}

const peakMegabytes = (command: string[]) => Number(converse(["/usr/bin/time", "--format=%M", ...command])) / 1024;

const sidecar = [programPath("tarvel-automation"), "mcp"];
const sdkServer = [process.execPath, join(import.meta.dirname, "sdk-server.mjs")];
const times = await medianTimes({ sidecar: () => converse(sidecar), sdkServer: () => converse(sdkServer) });
report("automation sidecar's time, against a server on the SDK", times.sidecar, times.sdkServer, 1 / 30);
report("automation sidecar's memory, against the same", peakMegabytes(sidecar), peakMegabytes(sdkServer), 1 / 8, "MB");
