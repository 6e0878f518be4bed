import { once } from "node:events";
import { createServer } from "node:net";

// Below the kernel's range for `listen(0)`, so that no other test's server can be handed a port between our check and
// the program's own bind. Each test worker draws from a block of its own.
const FIRST_PORT = 20_000;
const BLOCK_SIZE = 400;
const worker = Number(process.env.VITEST_POOL_ID ?? process.env.TEST_PARALLEL_INDEX ?? 0) % 30;
let drawn = 0;

async function isFree(port: number): Promise<boolean> {
  const server = createServer().listen(port, "127.0.0.1");
  const [outcome] = await Promise.race([once(server, "listening").then(() => ["free"]), once(server, "error")]);
  if (outcome !== "free") return false;
  await new Promise((resolve) => server.close(resolve));
  return true;
}

/** A loopback port that was free a moment ago, for a program that must be told its port. */
export async function freePort(): Promise<number> {
  for (let tries = 0; tries < BLOCK_SIZE; tries++) {
    const port = FIRST_PORT + worker * BLOCK_SIZE + (drawn++ % BLOCK_SIZE);
    if (await isFree(port)) return port;
  }
  throw new Error("No free port in this worker's block");
}
