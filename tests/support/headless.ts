import type { Company } from "../../dev/company/company";
import type { Tokens, Workspace } from "../../dev/company/state";
import type { Profile } from "../../dev/profile";
import { JsonLinesProcess } from "./json-lines";
import { programPath } from "./programs";

/** A line of `tarvel-headless`: an answer, an event, a streamed result, or something that the window would do. */
export interface HeadlessLine {
  id?: number | null;
  ok?: boolean;
  value?: unknown;
  error?: unknown;
  event?: string;
  payload?: unknown;
  channel?: number;
  message?: unknown;
  window?: "show" | "hide";
  script?: string;
  opened?: string;
}

export interface HeadlessOptions {
  args?: string[];
  /** Laid over the profile's environment. `undefined` removes a variable. */
  env?: NodeJS.ProcessEnv;
  /** Another way to start it, such as `["wine", "tarvel-headless.exe"]`. */
  command?: string[];
}

/** A refused command. The message is the program's error text, and `value` the error as it was sent. */
export class CommandError extends Error {
  constructor(readonly value: unknown) {
    super(typeof value === "string" ? value : JSON.stringify(value));
  }
}

interface CommandResult {
  req_id: string;
  ok: boolean;
  data: unknown;
  error: string | null;
}

/** The whole application as a process, with JSON lines in place of its window. */
export class Headless extends JsonLinesProcess<HeadlessLine> {
  #nextId = 1;

  constructor(
    profile: Pick<Profile, "env" | "home">,
    { args = [], env, command = [programPath("tarvel-headless")] }: HeadlessOptions = {},
  ) {
    super([...command, ...args], { env: { ...profile.env, ...env }, cwd: profile.home });
  }

  /** Calls a command, as the page at `origin` when one is given. Rejects with a `CommandError`. */
  async invoke<Value = unknown>(cmd: string, args: object = {}, origin?: string): Promise<Value> {
    const id = this.#nextId++;
    this.send({ id, cmd, args, origin });
    const answer = await this.nextLine((line) => line.id === id);
    if (!answer.ok) throw new CommandError(answer.error);
    return answer.value as Value;
  }

  /** Calls a long command with a fresh `reqId`, and gives the `data` of its "-result" event or rejects like `invoke`. */
  async invokeWithResult<Data = unknown>(cmd: string, args: object = {}): Promise<Data> {
    const reqId = `${cmd}-${this.#nextId++}`;
    await this.invoke(cmd, { ...args, reqId });
    const { payload } = await this.nextLine((line) => (line.payload as CommandResult | null)?.req_id === reqId);
    const result = payload as CommandResult;
    if (!result.ok) throw new CommandError(result.error);
    return result.data as Data;
  }

  /** Calls a long command that answers with an event of its own, and gives the first such payload after the call. */
  async invokeForEvent<Payload = unknown>(cmd: string, args: object, event: string): Promise<Payload> {
    const earlier = new Set(this.lines);
    await this.invoke(cmd, args);
    return (await this.nextLine((line) => line.event === event && !earlier.has(line))).payload as Payload;
  }

  /** The payload of the oldest matching event that nobody has taken, even one that came before this call. */
  async nextEvent<Payload = unknown>(event: string, wants = (_payload: Payload) => true): Promise<Payload> {
    return (await this.nextLine((line) => line.event === event && wants(line.payload as Payload))).payload as Payload;
  }

  /** The payloads of all events of that name so far. */
  events<Payload = unknown>(event: string): Payload[] {
    return this.lines.filter((line) => line.event === event).map((line) => line.payload as Payload);
  }

  /** The oldest address handed to the system's opener that nobody has taken. */
  async nextOpened(): Promise<string> {
    return (await this.nextLine((line) => line.opened !== undefined)).opened as string;
  }

  /** Delivers a `tarvel:` link the way Windows does: by a second launch. */
  async openLink(link: string): Promise<void> {
    await this.invoke("headless|second_instance", { args: ["tarvel", link] });
  }

  /** Stores what the page stores at the end of a sign-in. It does not apply the configuration. */
  async signIn(company: Company, workspace: Workspace = company.state.activeWorkspace): Promise<Tokens> {
    const tokens = company.issueTokens();
    company.state.activeWorkspace = workspace;
    await this.invoke("save_tokens", tokens);
    await this.invoke("keychain_set", { key: "active_workspace", value: workspace.id });
    return tokens;
  }
}
