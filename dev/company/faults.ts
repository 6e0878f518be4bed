import { type JsonLibrary, spelledJson } from "./json-libraries";
import { bearerToken, content, matches, type Reply, type Request } from "./route";

/** How one request goes wrong. */
export interface Fault {
  /** Sent in place of the route's answer. The route does not run, so the company's state stays as it is. */
  reply?: Reply;
  /** Like `reply`, worked out from the request. */
  answer?: (request: Request) => Reply;
  /** Awaited before the first byte, or after half of the body. */
  pause?: { at: "start" | "mid-body"; until: Promise<void> };
  /** The connection is dropped before the first byte, or after half of the body. */
  drop?: "start" | "mid-body";
  /** Awaited before the route runs, anew for each request, so that the company's state changes only then. */
  delay?: () => Promise<void>;
  /** The body goes a byte at a time, so many milliseconds apart. */
  trickle?: number;
  /** So many bytes of zeros, and their number in the head, in place of the route's body. */
  flood?: number;
}

export interface FaultOptions {
  /** Only the next matching request goes wrong. Otherwise all do, until the fault is ended. */
  once?: boolean;
  /** So many matching requests go through unharmed first. */
  after?: number;
}

export interface ActiveFault {
  /** The first request that met the fault. */
  arrived: Promise<Request>;
  /** Lets stalled answers go, and makes the route sound again. */
  release(): void;
}

interface Entry {
  route: string;
  fault: Fault;
  once: boolean;
  passes: number;
  onArrival(request: Request): void;
}

/** Makes routes go wrong. Each method takes a route pattern; where several faults match, the oldest applies. */
export class Faults {
  readonly #entries = new Set<Entry>();

  /** Answers with `status`. */
  fail(route: string, status: number, options: FaultOptions & { body?: string | object } = {}): ActiveFault {
    return this.answer(route, options.body ?? { error: "injected_failure" }, { ...options, status });
  }

  /** Answers with any body: rubbish as it stands, an object as JSON; and with any further headers. */
  answer(
    route: string,
    body: string | object,
    options: FaultOptions & { status?: number; headers?: Record<string, string> } = {},
  ): ActiveFault {
    const bytes = typeof body === "string" || Buffer.isBuffer(body) ? body : JSON.stringify(body);
    const reply = content("application/json", bytes, options.status);
    return this.#add(route, { reply: { ...reply, headers: { ...reply.headers, ...options.headers } } }, options);
  }

  /** Answers with `status` and quotes the bearer token that came, in the JSON of a server built on `library`. */
  quoteToken(route: string, status: number, library: JsonLibrary, options: FaultOptions = {}): ActiveFault {
    const answer = (request: Request) => {
      const error = { code: "invalid_token", message: `The token '${bearerToken(request)}' was refused` };
      return content("application/json", spelledJson({ error }, library), status);
    };
    return this.#add(route, { answer }, options);
  }

  /** Works the answer out on arrival, like a server behind a slow network, and holds it back until `release`. */
  stall(route: string, options: FaultOptions & { at?: "start" | "mid-body" } = {}): ActiveFault {
    let resume = () => {};
    const until = new Promise<void>((resolve) => {
      resume = resolve;
    });
    const { arrived, release } = this.#add(route, { pause: { at: options.at ?? "start", until } }, options);
    return {
      arrived,
      release() {
        release();
        resume();
      },
    };
  }

  /**
   * Serves requests in any order, as a server with many threads does: each waits a random time before the route runs,
   * by default up to 20 ms.
   */
  shuffle(route: string, options: FaultOptions & { upToMs?: number } = {}): ActiveFault {
    const upToMs = options.upToMs ?? 20;
    const delay = () => new Promise<void>((resolve) => setTimeout(resolve, Math.random() * upToMs));
    return this.#add(route, { delay }, options);
  }

  /** Sends the answer a byte every `every` ms, like a line that hardly moves, yet never long enough still to stall. */
  trickle(route: string, every: number, options: FaultOptions = {}): ActiveFault {
    return this.#add(route, { trickle: every }, options);
  }

  /** Answers with a body of `size` bytes, as a server of huge files does: made only as fast as the client takes them. */
  flood(route: string, size: number, options: FaultOptions = {}): ActiveFault {
    return this.#add(route, { flood: size }, options);
  }

  /** Drops the connection: by default in the middle of the body. */
  drop(route: string, options: FaultOptions & { at?: "start" | "mid-body" } = {}): ActiveFault {
    return this.#add(route, { drop: options.at ?? "mid-body" }, options);
  }

  /** The fault that `request` meets; an empty one when all is well. */
  take(request: Request): Fault {
    const entry = [...this.#entries].find(({ route }) => matches(route, request));
    if (!entry) return {};
    if (entry.passes-- > 0) return {};
    if (entry.once) this.#entries.delete(entry);
    entry.onArrival(request);
    return entry.fault;
  }

  #add(route: string, fault: Fault, { once = false, after = 0 }: FaultOptions): ActiveFault {
    const entry: Entry = { route, fault, once, passes: after, onArrival() {} };
    const arrived = new Promise<Request>((resolve) => {
      entry.onArrival = resolve;
    });
    this.#entries.add(entry);
    return { arrived, release: () => void this.#entries.delete(entry) };
  }
}
