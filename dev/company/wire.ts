import type { IncomingMessage, ServerResponse } from "node:http";
import { text } from "node:stream/consumers";
import { setTimeout as delay } from "node:timers/promises";
import type { Fault } from "./faults";
import type { Reply, Request } from "./route";

const corsHeaders = {
  "Access-Control-Allow-Origin": "*",
  "Access-Control-Allow-Headers": "Content-Type",
};

function membersOf(body: string): Record<string, unknown> {
  try {
    return { ...JSON.parse(body) };
  } catch {
    return {};
  }
}

/** A request meant for a proxy is read like a direct one, so the company can catch built-in addresses as a proxy. */
export async function readRequest(incoming: IncomingMessage, origin: string): Promise<Request> {
  const url = new URL(incoming.url ?? "/", origin);
  const body = await text(incoming);
  return {
    method: incoming.method ?? "GET",
    origin,
    path: url.pathname,
    query: Object.fromEntries(url.searchParams),
    headers: incoming.headers,
    body,
    json: membersOf(body),
  };
}

/** A stream is halved between its pieces, and any other body between its bytes. */
function halves(body: Reply["body"]): [(string | Buffer)[], (string | Buffer)[]] {
  if (Array.isArray(body)) return [body.slice(0, body.length / 2), body.slice(body.length / 2)];
  const bytes = Buffer.from(body);
  return [[bytes.subarray(0, bytes.length / 2)], [bytes.subarray(bytes.length / 2)]];
}

/** Resolves once `piece` has gone, or the client has: then a write never calls back. */
function sender(response: ServerResponse): (piece: string | Buffer) => Promise<unknown> {
  const gone = new Promise((resolve) => response.once("close", resolve));
  return (piece) => Promise.race([new Promise((flushed) => response.write(piece, flushed)), gone]);
}

/** A mebibyte at a time, each once the last has gone, so that the company holds no more than that. */
async function flood(response: ServerResponse, status: number, size: number) {
  const send = sender(response);
  const zeros = Buffer.alloc(Math.min(size, 1 << 20));
  response.writeHead(status, { ...corsHeaders, "Content-Length": size });
  for (let left = size; left > 0 && !response.destroyed; left -= zeros.length) {
    await send(left < zeros.length ? zeros.subarray(0, left) : zeros);
  }
  response.end();
}

export async function sendReply(response: ServerResponse, { status, headers, body }: Reply, fault: Fault) {
  if (fault.flood !== undefined) return flood(response, status, fault.flood);
  const length = Array.isArray(body) ? {} : { "Content-Length": Buffer.byteLength(body) };
  const [firstHalf, secondHalf] = halves(body);
  const send = sender(response);

  const survives = async (point: "start" | "mid-body") => {
    if (fault.pause?.at === point) await fault.pause.until;
    if (fault.drop === point) response.destroy();
    return !response.destroyed;
  };
  const trickle = async (piece: string | Buffer) => {
    for (const byte of Buffer.from(piece)) {
      if (response.destroyed) return;
      await send(Buffer.of(byte));
      await delay(fault.trickle);
    }
  };
  const write = async (pieces: (string | Buffer)[]) => {
    for (const piece of pieces) await (fault.trickle === undefined ? send(piece) : trickle(piece));
  };

  if (!(await survives("start"))) return;
  response.writeHead(status, { ...corsHeaders, ...length, ...headers });
  await write(firstHalf);
  if (!(await survives("mid-body"))) return;
  await write(secondHalf);
  response.end();
}
