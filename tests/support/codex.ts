import { execFile } from "node:child_process";
import { agentPath, offlineEnv } from "../../dev/agent";
import type { Company } from "../../dev/company/company";
import type { Profile } from "../../dev/profile";
import { JsonLinesProcess } from "./json-lines";

export { agentPath };

export interface AgentRun {
  status: number | null;
  stdout: string;
  stderr: string;
}

function launchOptions(profile: Profile) {
  return { env: { ...profile.env, ...offlineEnv }, cwd: profile.home };
}

/** Runs the real agent in the profile, to its end. */
export function runCodex(profile: Profile, args: string[]): Promise<AgentRun> {
  return new Promise((resolve) => {
    const child = execFile(agentPath, args, { ...launchOptions(profile), timeout: 60_000 }, (_error, stdout, stderr) =>
      resolve({ status: child.exitCode, stdout, stderr }),
    );
    child.stdin?.end();
  });
}

/**
 * Asks the model that the profile's `config.toml` names, and gives its answer. Rejects when the turn fails. `args`
 * are those of `codex exec`, such as a prompt and its images or a resumption; without them the prompt is "hi".
 */
export async function codexExec(profile: Profile, ...args: string[]): Promise<string> {
  const asked = args.length > 0 ? args : ["hi"];
  const { status, stdout, stderr } = await runCodex(profile, ["exec", "--skip-git-repo-check", ...asked]);
  if (status !== 0) throw new Error(`codex exec ended with status ${status}\n${stderr}`);
  return stdout.trim();
}

/** The least `config.toml` that leads the agent to the company's gateway, for tests that run it without Tarvel. */
export function gatewayConfig(company: Company): string {
  const { models, gatewayToken } = company.state.activeWorkspace;
  return `model = "${models[0]}"
model_provider = "company"

[model_providers.company]
name = "company"
base_url = "${company.gatewayUrl}"
wire_api = "responses"
experimental_bearer_token = "${gatewayToken}"
`;
}

/** Settings that let the agent give up on the first failed request, so that each planted failure ends its turn. */
export const noRetries = "request_max_retries = 0\nstream_max_retries = 0\n";

interface RpcMessage {
  id?: number | string;
  method?: string;
  params?: unknown;
  result?: unknown;
  error?: { code: number; message: string };
}

/** The real agent's app server. */
export class AppServer extends JsonLinesProcess<RpcMessage> {
  #nextId = 1;

  /** Starts it and shakes hands. The caller stops it. */
  static async start(profile: Profile): Promise<AppServer> {
    const server = new AppServer([agentPath, "app-server", "--stdio"], launchOptions(profile));
    await server.request("initialize", { clientInfo: { name: "tarvel-tests", version: "0" } });
    server.send({ method: "initialized" });
    return server;
  }

  async request<Result = unknown>(method: string, params: object = {}): Promise<Result> {
    const id = this.#nextId++;
    this.send({ id, method, params });
    const { result, error } = await this.nextLine((line) => line.id === id && !line.method);
    if (error) throw new Error(`${method} failed with ${error.code}: ${error.message}`);
    return result as Result;
  }

  /** The parameters of the oldest such notification that nobody has taken. */
  async nextNotification<Params = unknown>(method: string): Promise<Params> {
    return (await this.nextLine((line) => line.method === method)).params as Params;
  }
}
