import { CodexProcessError } from "../errors";
import { isText } from "../json";
import { overrideArguments } from "./config-overrides";
import type { ConfigTable, ConfigValue } from "./config-syntax";
import { checkSocketPath, controlSocketPath } from "./control-socket";
import { readManagedConfig } from "./managed-config";

const DEFAULT_APPROVAL_POLICY = {
  granular: {
    mcp_elicitations: true,
    sandbox_approval: false,
    rules: false,
    request_permissions: false,
    skill_approval: false,
  },
};

export interface LaunchOptions {
  codexHome: string;
  socketPath?: string;
  approvalPolicy?: ConfigValue;
  /** The text of a `config.toml`, of which the managed blocks count, or settings by their dotted keys. */
  config?: string | ConfigTable;
  command?: string;
}

export interface LaunchDescription {
  command: string;
  args: string[];
  env: { CODEX_HOME: string };
  codexHome: string;
  socketPath: string;
}

/** How to start the app server. Throws a `CodexProcessError` for options with which it could not work. */
export function buildLaunchDescription({
  codexHome,
  socketPath = controlSocketPath(codexHome),
  approvalPolicy = DEFAULT_APPROVAL_POLICY,
  config,
  command = "codex",
}: LaunchOptions): LaunchDescription {
  checkSocketPath(socketPath);
  if (/never/i.test(JSON.stringify(approvalPolicy))) {
    const message = 'approval_policy = "never" is forbidden because it disables structured approvals';
    throw new CodexProcessError("CODEX_APPROVAL_POLICY_NEVER", message);
  }
  const overrides = { ...(isText(config) ? readManagedConfig(config) : config), approval_policy: approvalPolicy };
  const args = ["app-server", "--stdio", ...overrideArguments(overrides)];
  return { command, args, env: { CODEX_HOME: codexHome }, codexHome, socketPath };
}
