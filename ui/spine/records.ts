// The records that commands answer and events carry, named as they are on the wire.

export interface ActivityEvent {
  id: string;
  ts: string;
  type: string;
  summary: string;
  status: string;
  payload?: Record<string, unknown> | null;
  error?: string;
}

export interface AppInstallStatus {
  in_applications: boolean;
  app_path: string;
  can_prompt: boolean;
}

export interface ApplySummary {
  models_written: number;
  plugins_enabled: number;
  base_url: string;
  config_path: string;
  workspace_id: string | null;
  /** Settings of the user's with which Codex will not run as configured, each named with its line and why. */
  codex_refusals: string[];
}

export interface BridgeStatus {
  running: boolean;
  url: string | null;
  pair_code: string | null;
  codex_cdp: boolean;
}

export interface ByokChannel {
  id: string;
  name: string;
  provider: string;
  base_url: string;
  api_key: string;
  models: string[];
  path: string;
  priority: number;
  fallback_enabled: boolean;
  enabled: boolean;
}

export interface CodexStatus {
  installed: boolean;
  version: string | null;
  running: boolean;
  auto_update: boolean;
}

export interface CodexUpdate {
  installed: string | null;
  latest: string | null;
  update_available: boolean;
}

export interface CodexUpdateCheck extends CodexUpdate {
  download_url: string | null;
  official_url: string | null;
  mirror_available: boolean;
  platform: string;
}

export interface CommandResultEvent<Data = unknown> {
  req_id: string;
  ok: boolean;
  data?: Data | null;
  error?: string | null;
}

export interface ConfigApplied {
  ok: boolean;
  result?: ApplySummary | null;
  error?: string | null;
}

export interface DeviceIdentity {
  device_id: string;
  device_name: string;
}

export interface DownloadPreflight {
  reachable: boolean;
  timed_out: boolean;
  error: string | null;
}

export interface DownloadProgress {
  stage: "downloading" | "opening" | "complete" | "opened" | "failed";
  downloaded?: number;
  total?: number | null;
  path?: string | null;
  error?: string | null;
}

export interface McpServer {
  name: string;
  command: string;
  args: string[];
  managed: boolean;
}

export interface MemoryEntry {
  thread_id: string;
  summary: string;
  raw: string;
  usage_count: number;
  generated_at: number;
}

export interface ModelTestResult {
  model: string;
  ok: boolean;
  result?: ProbeResult | null;
  efforts?: { effort: string; result: ProbeResult }[];
  error?: string | null;
}

export interface PluginEntry {
  name: string;
  marketplace: string;
  enabled: boolean;
}

export interface ProbeResult {
  ok: boolean;
  latency_ms: number;
  http_status: number | null;
  provider: string | null;
  upstream_error: string | null;
  response_id: string | null;
}

export interface ResyncResult {
  ok: boolean;
  base_url: string;
  config_path: string;
  /** How many models were written. */
  models: number;
  workspace_id: string | null;
  token_changed: boolean;
  codex_refusals: string[];
}

export interface SelftestStep {
  step: string;
  ok: boolean;
  http_status: number | null;
  detail: string;
}

export interface SessionIndexRow {
  id: string;
  thread_name: string;
  updated_at: string;
  cwd: string | null;
}

export interface SessionSummary {
  id: string;
  thread_name: string;
  cwd: string | null;
  first_ts: string;
  last_ts: string;
  message_count: number;
}

/** `input` includes the cached input, and `output` the reasoning output. */
export interface TokenUsage {
  input: number;
  cached_input: number;
  output: number;
  reasoning_output: number;
  total: number;
}

export interface TranscriptMessage {
  role: "user" | "assistant";
  text: string;
  ts: string;
  model?: string;
  tokens?: TokenUsage;
}

export interface VoiceCall {
  sdp: string;
  location: string | null;
}

export interface VoiceStatus {
  running: boolean;
  starting: boolean;
  pid: number | null;
  base_url: string | null;
  backend_base_url: string | null;
}

export interface WorkspaceItem {
  id: string;
  name: string;
  type: string;
  role: string;
  is_active: boolean;
}

export interface WorkspaceList {
  active_workspace_id: string | null;
  workspaces: WorkspaceItem[];
  workspace_pick_remembered: boolean | null;
  last_workspace_id: string | null;
}
