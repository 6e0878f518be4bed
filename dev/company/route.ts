import type { IncomingHttpHeaders } from "node:http";
import type { CompanyState } from "./state";

export interface Request {
  method: string;
  /** The company's own address, for links in answers. */
  origin: string;
  /** Without the query. */
  path: string;
  query: Record<string, string>;
  /** Names are in lower case. */
  headers: IncomingHttpHeaders;
  body: string;
  /** The body's members; empty when it is no JSON object. */
  json: Record<string, unknown>;
}

export interface Reply {
  status: number;
  headers?: Record<string, string>;
  /** A list is streamed, piece by piece. */
  body: string | Buffer | string[];
}

export type Handler = (request: Request, state: CompanyState) => Reply | Promise<Reply>;

/** Handlers by route pattern; see `matches`. */
export type Routes = Record<string, Handler>;

/** A pattern is "METHOD /path", or "/path" for every method. A final "*" stands for any rest of the path. */
export function matches(pattern: string, request: Request): boolean {
  const subject = pattern.startsWith("/") ? request.path : `${request.method} ${request.path}`;
  return pattern.endsWith("*") ? subject.startsWith(pattern.slice(0, -1)) : subject === pattern;
}

export function content(type: string, body: Reply["body"], status = 200): Reply {
  return { status, headers: { "Content-Type": type }, body };
}

export function json(value: unknown, status = 200): Reply {
  return content("application/json", JSON.stringify(value), status);
}

/** An error in the admin server's form. */
export function refusal(status: number, error: string): Reply {
  return json({ error }, status);
}

export function bearerToken(request: Request): string | undefined {
  return request.headers.authorization?.match(/^Bearer (.+)$/)?.[1];
}
