import type * as wire from "./records";

type Admin = { adminUrl: string };
type CredentialKey = "access_token" | "refresh_token" | "user_id" | "active_workspace";

/** The commands that answer the call itself. Those of `STATUS_EVENTS` answer null and report through their event. */
export interface Commands {
  activity_log: () => wire.ActivityEvent[];
  add_mcp_server: (args: { name: string; command: string; args: string[] }) => null;
  app_install_status: () => wire.AppInstallStatus;
  apply_byok_channels: (args: { channels: wire.ByokChannel[]; plan: string }) => wire.ApplySummary;
  apply_byok_config: (args: { baseUrl: string; apiKey: string; models: string[]; plan: string }) => wire.ApplySummary;
  apply_codex_config: (args: Admin) => null;
  apply_codex_recommended_defaults: () => string;
  audit_log: () => wire.SessionIndexRow[];
  autolaunch_is_enabled: () => boolean;
  bridge_start: () => wire.BridgeStatus;
  bridge_status: () => wire.BridgeStatus;
  bridge_stop: () => wire.BridgeStatus;
  cleanup_codex_managed: (args: { lang?: string }) => string;
  clear_handoff: () => null;
  codex_download_preflight: () => wire.DownloadPreflight;
  codex_memories: () => wire.MemoryEntry[];
  codex_mirror_update_check: (args: Admin) => wire.CodexUpdateCheck;
  codex_onboarding_claim_flow: () => boolean;
  codex_onboarding_fixture_mode: () => string | null;
  codex_onboarding_record: (args: { event: string; elapsedMs?: number | null }) => null;
  codex_plugins: () => wire.PluginEntry[];
  codex_running: () => boolean;
  codex_session_transcript: (args: { id: string }) => wire.TranscriptMessage[];
  codex_sessions: () => wire.SessionSummary[];
  codex_status: () => wire.CodexStatus;
  codex_update: () => string;
  console_auth_url: (args: Admin & { next: string }) => string;
  device_identity: () => wire.DeviceIdentity;
  diagnostic_bundle: (args: Admin & { lang: string }) => null;
  export_activity_audit: () => string;
  export_session_markdown: (args: { id: string }) => string;
  gateway_selftest: (args: Admin & { lang: string }) => null;
  get_agents_md: () => string | null;
  get_chatgpt_login: () => boolean;
  get_codex_workdir: () => string | null;
  handoff_active: () => boolean;
  handoff_visible: (args: Admin) => boolean;
  install_codex: () => null;
  install_shared_plugin: (args: { source: string }) => string;
  keychain_delete: (args: { key: CredentialKey }) => null;
  keychain_get: (args: { key: "active_workspace" }) => string | null;
  keychain_set: (args: { key: "user_id" | "active_workspace"; value: string }) => null;
  launch_codex: () => null;
  list_byok_channels: (args: { plan: string }) => wire.ByokChannel[];
  list_mcp_servers: () => wire.McpServer[];
  list_shared_plugins: (args: Admin) => string;
  models_interaction_fixture_mode: () => string | null;
  models_interaction_record: (args: {
    event: string;
    model?: string | null;
    elapsedMs?: number | null;
    detail?: string | null;
  }) => null;
  move_to_applications: () => null;
  org_quota_status: (args: Admin) => null;
  policy_disabled_plugins: (args: Admin) => string[];
  record_client_error: (args: { message: string; kind?: string | null }) => null;
  redetect_codex: () => wire.CodexStatus;
  register_tarvel_marketplace: () => string;
  register_tarvel_marketplace_remote: (args: Admin) => string;
  relay_start: () => boolean;
  relay_status: () => boolean;
  relay_stop: () => false;
  remove_mcp_server: (args: { name: string }) => null;
  report_error: (args: { message: string; stack?: string | null; kind?: string | null }) => null;
  restart_codex: () => null;
  resync_config_ws: (args: Admin & { workspace: string }) => wire.ResyncResult;
  save_byok_channels: (args: { channels: wire.ByokChannel[]; plan: string }) => wire.ByokChannel[];
  save_tokens: (args: { access: string; refresh: string }) => null;
  select_workspace: (args: Admin & { workspaceId: string; remember: boolean }) => null;
  set_agents_md: (args: { content: string }) => string;
  set_autolaunch: (args: { enable: boolean }) => null;
  /** Answers what the user is to know of the hand-back, if anything. */
  set_chatgpt_login: (args: { enabled: boolean; lang?: string }) => string | null;
  set_codex_auto_update: (args: { enabled: boolean }) => null;
  set_codex_workdir: (args: { path: string }) => string;
  set_plugin_enabled: (args: { plugin: string; enabled: boolean }) => null;
  share_plugin: (args: Admin & { name: string; source: string; category?: string | null }) => null;
  test_model: (args: Admin & { model: string }) => null;
  uninstall_tarvel: () => string;
  voice_sidecar_local_token: () => string;
  voice_sidecar_status: () => wire.VoiceStatus;
  webview_boot_event: (args: { stage: string; detail?: string | null }) => null;
}

/** The event under which each command that answers null tells how its work went. */
export const STATUS_EVENTS = {
  apply_codex_config: "config-applied",
  diagnostic_bundle: "diagnostic-bundle-done",
  gateway_selftest: "selftest-done",
  install_codex: "codex-install-progress",
  org_quota_status: "org-quota-status",
  test_model: "model-test-done",
} as const satisfies Partial<Record<keyof Commands, keyof Events>>;

/** The commands that answer through a result event, each with the `data` of that event. */
export interface LongCommands {
  chatgpt_policy: (args: Admin) => { allowed: boolean };
  codex_check_update: () => wire.CodexUpdate;
  /** JSON text. */
  feedback_token: (args: Admin) => string;
  get_logged_in_user: () => string | null;
  list_workspaces: (args: Admin) => wire.WorkspaceList;
  /** JSON text. */
  me_profile: (args: Admin) => string;
  /** JSON text. */
  report_version: (args: Admin) => string;
  resync_config: (args: Admin) => wire.ResyncResult;
  sync_prefs: (args: Admin) => string;
  voice_sidecar_call: (args: { sdp: string; session: unknown }) => wire.VoiceCall;
  voice_sidecar_delete_call: (args: { callId: string }) => true;
  voice_sidecar_start: () => wire.VoiceStatus;
  voice_sidecar_stop: () => wire.VoiceStatus;
}

/** Under which event each long command answers, and how long the page waits for it. */
export const RESULT_EVENTS = {
  chatgpt_policy: { event: "chatgpt-policy-result", seconds: 35 },
  codex_check_update: { event: "codex-update-check-result", seconds: 20 },
  feedback_token: { event: "feedback-token-result", seconds: 35 },
  get_logged_in_user: { event: "login-status-result", seconds: 10 },
  list_workspaces: { event: "list-workspaces-result", seconds: 35 },
  me_profile: { event: "me-profile-result", seconds: 35 },
  report_version: { event: "version-report-result", seconds: 20 },
  resync_config: { event: "resync-config-result", seconds: 35 },
  sync_prefs: { event: "prefs-sync-result", seconds: 25 },
  voice_sidecar_call: { event: "voice-sidecar-call-result", seconds: 35 },
  voice_sidecar_delete_call: { event: "voice-sidecar-call-delete-result", seconds: 10 },
  voice_sidecar_start: { event: "voice-sidecar-result", seconds: 20 },
  voice_sidecar_stop: { event: "voice-sidecar-result", seconds: 20 },
} as const satisfies Record<keyof LongCommands, { event: string; seconds: number }>;

type ResultEvents = {
  [Name in keyof LongCommands as (typeof RESULT_EVENTS)[Name]["event"]]: wire.CommandResultEvent<
    ReturnType<LongCommands[Name]>
  >;
};

/** Every event of the desktop program, with its payload. */
export interface Events extends ResultEvents {
  "codex-install-progress": wire.DownloadProgress;
  "codex-status": wire.CodexStatus;
  "config-applied": wire.ConfigApplied;
  "deep-link://new-url": string[] | null;
  "diagnostic-bundle-done": string | null;
  "model-test-done": wire.ModelTestResult;
  /** JSON text. */
  "org-quota-status": string;
  "selftest-done": wire.SelftestStep[] | null;
  "session-revoked": { reason: string };
  "tray-check-update": null;
}
