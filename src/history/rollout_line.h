#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "history/json_view.h"

// A rollout line is an object with a `timestamp`, a `type` and a `payload`. Any of them may be missing or mistyped.

namespace tarvel {

/// What a line records, as far as we care.
enum class LineKind {
    session_meta,  ///< The session's id, working folder and provider.
    turn_context,  ///< The settings of the turns that follow.
    event,         ///< Something that happened, named by `payload.type`.
    message,       ///< By the user, the model or the developer, as `payload.role` says.
    error_item,    ///< An error in the model's answer.
    other,         ///< Tool calls and their output, which make up most of a rollout, and broken lines.
};

LineKind kind_of(const JsonView& line);

/// The kind that `text` has if it is JSON at all, told from its first bytes so that a reader need not parse what it
/// does not want. Nullopt when those bytes are not laid out as Codex writes them.
std::optional<LineKind> peek_kind(std::string_view text);

/// The texts in the `content` of a message's payload, with `separator` between them. Images add nothing.
std::string message_content_text(const JsonView& payload, std::string_view separator = "");

/// What a person sent in a message: the words, and the names of the images that came with them.
struct PromptContent {
    std::string text;
    std::vector<std::string> attachments;
};

/// Codex sends an image between texts of its own that name it and its local file, `<image name=NAME path="FILE">`
/// and `</image>`. Those become the image's name; the other texts are joined with nothing between them.
PromptContent prompt_content(const JsonView& payload);

/// Whether a message's payload holds what the person typed. Codex also sends context of its own in the user's name,
/// such as the `AGENTS.md` instructions and the environment, and tags the kind of each part; untagged parts are typed.
bool is_prompt(const JsonView& payload);

}  // namespace tarvel
