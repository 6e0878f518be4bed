import type { JsonObject } from "./json";
import { Listeners } from "./listeners";
import type { AppServerTransport } from "./transport";

/** The server's end of a transport, played by the test. */
export class ScriptedServer {
  /** The messages that the client has written. */
  readonly received: JsonObject[] = [];
  readonly stdout = new Listeners<[string]>();
  readonly error = new Listeners<[string]>();
  readonly exit = new Listeners<[number | null, number | null]>();
  isKilled = false;

  readonly transport: AppServerTransport = {
    write: async (text) => void this.received.push(JSON.parse(text)),
    kill: async () => {
      this.isKilled = true;
    },
    onStdout: (listener) => this.stdout.add(listener),
    onStderr: () => () => {},
    onError: (listener) => this.error.add(listener),
    onExit: (listener) => this.exit.add(listener),
  };

  send(message: object): void {
    this.stdout.emit(`${JSON.stringify(message)}\n`);
  }

  /** Answers the latest request of that method. */
  answer(method: string, outcome: { result: unknown } | { error: object }): void {
    this.send({ id: this.received.findLast((message) => message.method === method)?.id, ...outcome });
  }
}
