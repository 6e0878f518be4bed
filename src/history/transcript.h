#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_fwd.h"

namespace tarvel {

struct TokenUsage {
    std::uint64_t input;
    std::uint64_t cached_input;
    std::uint64_t output;
    std::uint64_t reasoning_output;
    std::uint64_t total;

    Json to_json() const;
};

struct TranscriptMessage {
    std::string role;  ///< "user" or "assistant". Only the latter has `tokens` and `model`.
    std::string text;
    std::string ts;
    std::optional<TokenUsage> tokens;
    std::optional<std::string> model;

    Json to_json() const;
};

/// The messages with text in the first readable rollout that has `id` in its file name. Empty when there is none.
std::vector<TranscriptMessage> codex_session_transcript(std::string_view id);

/// The session as a Markdown document. For an unknown `id`, that is only a heading.
std::string export_session_markdown(std::string_view id);

}  // namespace tarvel
