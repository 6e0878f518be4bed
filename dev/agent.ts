import { createRequire } from "node:module";
import { dirname, join } from "node:path";

const agentPackage = dirname(createRequire(import.meta.url).resolve("@openai/codex-linux-x64/package.json"));

/** The real Codex command-line agent. */
export const agentPath = join(agentPackage, "vendor/x86_64-unknown-linux-musl/bin/codex");

/** The agent calls its maker's servers on its own. A proxy that does not exist keeps it on loopback. */
export const offlineEnv = { HTTPS_PROXY: "http://127.0.0.1:9", NO_PROXY: "127.0.0.1" };
