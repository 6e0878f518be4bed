import { bridge } from "@/spine/bridge";
import { type ChildMessage, callHost, type SpawnOptions } from "@/spine/host";
import { Listeners, type Unsubscribe } from "./listeners";

/** The client's only view of the server's process. Output comes in pieces: one piece is not one message. */
export interface AppServerTransport {
  write(text: string): Promise<void>;
  kill(): Promise<void>;
  onStdout(listener: (text: string) => void): Unsubscribe;
  onStderr(listener: (text: string) => void): Unsubscribe;
  /** The host failed to read from the child, or to wait for it. */
  onError(listener: (message: string) => void): Unsubscribe;
  onExit(listener: (code: number | null, signal: number | null) => void): Unsubscribe;
}

/**
 * Starts a child through the host. The transport is returned before the host has answered, so that the caller misses
 * no early output and can kill a child that is still starting. A refused start fails every `write` and `kill`.
 */
export function spawnTransport(options: SpawnOptions): AppServerTransport {
  const texts = {
    stdout: new Listeners<[string]>(),
    stderr: new Listeners<[string]>(),
    error: new Listeners<[string]>(),
  };
  const exit = new Listeners<[number | null, number | null]>();

  const channel = bridge().openChannel<ChildMessage>((message) => {
    if (message.kind !== "exit") return texts[message.kind].emit(message.text);
    channel.close();
    exit.emit(message.code, message.signal);
  });
  const pid = callHost("shell|spawn", { ...options, channel: channel.id });
  pid.catch(() => channel.close());

  return {
    async write(text) {
      await callHost("shell|stdin_write", { pid: await pid, text });
    },
    async kill() {
      await callHost("shell|kill", { pid: await pid });
    },
    onStdout: (listener) => texts.stdout.add(listener),
    onStderr: (listener) => texts.stderr.add(listener),
    onError: (listener) => texts.error.add(listener),
    onExit: (listener) => exit.add(listener),
  };
}
