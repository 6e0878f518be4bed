export type CodexProcessErrorCode =
  | "CODEX_ALREADY_STARTED"
  | "CODEX_APPROVAL_POLICY_NEVER"
  | "CODEX_CLOSED"
  | "CODEX_HOME_TOO_LONG"
  | "CODEX_INVALID_CONFIG_PATH"
  | "CODEX_INVALID_CONFIG_VALUE"
  | "CODEX_INVALID_RESPONSE"
  | "CODEX_INVALID_RESPONSE_ID"
  | "CODEX_PROCESS_ERROR"
  | "CODEX_PROCESS_EXITED"
  | "CODEX_REQUEST_TIMEOUT"
  | "CODEX_REQUEST_UNAVAILABLE"
  | "CODEX_STANDALONE_BINARY_MISSING"
  | "CODEX_THREAD_REVERTED";

/** A failure on our side of the conversation, or of the process itself. */
export class CodexProcessError extends Error {
  override readonly name = "CodexProcessError";

  constructor(
    readonly code: CodexProcessErrorCode,
    message: string,
    readonly details?: unknown,
  ) {
    super(message);
  }
}

/** The server's error answer to a request. `code` is exactly what the server sent. */
export class CodexRpcError extends Error {
  override readonly name = "CodexRpcError";

  constructor(
    readonly code: unknown,
    message: string,
    readonly method: string,
    readonly data?: unknown,
  ) {
    super(message);
  }
}
