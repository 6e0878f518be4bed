export interface Policy {
  quotaCapTokens?: number;
  marketplace?: { disabledPlugins: string[] };
  mcp?: { deny: string[] };
  loginMethod?: string;
  reasoning_effort?: string;
  pause_auto_update?: boolean;
  features?: { personalChatgpt: boolean };
}

export interface Workspace {
  id: string;
  name: string;
  type: "personal" | "team" | "enterprise";
  role: string;
  plan: "basic" | "pro" | "team" | "enterprise";
  gatewayToken: string;
  /** Handed out in place of the company's own gateway. */
  gatewayUrl?: string;
  models: string[];
  reasoningLevels: Record<string, string[]>;
  defaultEfforts: Record<string, string>;
  policy: Policy;
  billing: Record<string, string | number | boolean>;
}

export interface Tokens {
  access: string;
  refresh: string;
}

export interface Device {
  id: string;
  name: string;
}

export interface Session extends Tokens {
  id: string;
  email: string;
  /** Only a session with a device counts against the device limit. */
  device?: Device;
  lastSeenAt: string;
  accessExpired: boolean;
}

export interface MailedCode {
  email: string;
  code: string;
  wrongAttempts: number;
}

/** An item of a model's answer, as the Responses API writes it. */
export type OutputItem = { type: string } & Record<string, unknown>;

/** All that the company knows. Tests read and change it freely, and the next request sees the change. */
export interface CompanyState {
  /** Who signs in through the browser. */
  email: string;
  sessions: Session[];
  /** The next tokens that sign-ins and refreshes hand out, before fresh ones: for tokens of a given spelling. */
  scriptedTokens: Tokens[];
  mailedCodes: MailedCode[];
  /** E-mail addresses by the one-time codes of `tarvel:` links. */
  exchangeCodes: Map<string, string>;
  /** Sign-ins that wait for a free device slot, by ticket. */
  kickTickets: Map<string, { email: string; device: Device }>;
  deviceLimit: number;
  blockedDeviceIds: string[];

  workspaces: Record<"team" | "pro" | "basic", Workspace>;
  /** The workspaces that the member belongs to. Any other is refused with 403. */
  memberOf: Workspace[];
  activeWorkspace: Workspace;
  pickRemembered: boolean;

  preferences: { prefs: Record<string, unknown>; updatedAt: string };
  usage: Record<string, number | null>;
  /** Programs older than this are told to update. */
  minVersion: string | null;
  marketplace: { name: string; plugins: ({ name: string } & Record<string, unknown>)[] };
  sharedPlugins: Record<string, unknown>[];
  latestCodexVersion: string;
  codexMirrorAvailable: boolean;

  /** What every model says, once `scriptedAnswers` is used up. */
  modelAnswer: string;
  /** The next answers, one for each request: a text, or output items such as tool calls. */
  scriptedAnswers: (string | OutputItem[])[];
  /** Turns the SDP offer of a voice call into its answer. Without it, calls are refused. */
  answerOffer?: (offer: string) => string | Promise<string>;
  openCalls: Set<string>;

  /** The download server's files, by their path below its address. An object is served as JSON. */
  downloads: Record<string, Buffer | string | object>;
}
