#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "codex_config/toml_lines.h"

// The text that a sync writes into `config.toml`: ours around the user's part. When it does not parse, the user is
// told the line of their own file, which is not the line of the new text.

namespace tarvel {

struct ComposedConfig {
    std::string_view user_file;  ///< As it was read, without a byte-order mark.
    std::string head;
    TomlLines user_lines;  ///< Numbered as in `user_file`, and trimmed between `head` and `tail`.
    std::string tail;
};

/// Its text if that parses, and else the refusal of `validated_config`. The error is placed on the user's line that
/// holds it; else, when the user's file does not parse either, where that stops; else in the new text, saying so.
Result<std::string> validated_config(const ComposedConfig& config);

}  // namespace tarvel
