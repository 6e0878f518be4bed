import type { TestProfile } from "./profile";

export interface Conversation {
  id: string;
  /** By turns the user's and the assistant's. The first is also the title. */
  messages: string[];
  cwd?: string;
  time?: string;
}

const usage = {
  input_tokens: 1_000_000,
  cached_input_tokens: 200_000,
  output_tokens: 100_000,
  reasoning_output_tokens: 40,
  total_tokens: 1_100_000,
};

/** Writes the log that Codex keeps of a conversation with the model "gpt-5.4-mini". */
export function writeConversation(profile: TestProfile, conversation: Conversation): void {
  const { id, messages, cwd = "C:\\work\\shop", time = "2026-03-04T10:00:00Z" } = conversation;
  const line = (type: string, payload: object) => `${JSON.stringify({ timestamp: time, type, payload })}\n`;
  const message = (role: string, text: string, kind = role === "user" ? "user.text" : "unknown") =>
    line("response_item", {
      type: "message",
      role,
      content: [{ type: role === "user" ? "input_text" : "output_text", text }],
      internal_chat_message_metadata_passthrough: { content_item_kinds: [kind] },
    });
  // Codex sends the context of the session ahead of the first prompt, in the user's name.
  const context = message(
    "user",
    `<environment_context>\n  <cwd>${cwd}</cwd>\n</environment_context>`,
    "environments.environment_context",
  );
  const tokenCount = line("event_msg", { type: "token_count", info: { last_token_usage: usage } });

  const lines = [
    line("session_meta", { id, cwd }),
    line("turn_context", { model: "gpt-5.4-mini" }),
    context,
    ...messages.map((text, index) =>
      index % 2 === 0 ? message("user", text) : message("assistant", text) + tokenCount,
    ),
  ];
  profile.write(`.codex/sessions/2026/03/04/rollout-${id}.jsonl`, lines.join(""));
}
