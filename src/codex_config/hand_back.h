#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "codex_config/compose_config.h"

// Taking our blocks out of the `config.toml` of the Codex home. A file that we never managed, a missing file and a
// missing Codex home are left alone; an unreadable file is an error. The voice block has a remover of its own.

namespace tarvel {

/// The user's part of `config_text`, or nullopt when no part of it is ours.
std::optional<std::string> released_config(std::string_view config_text, const MachineFacts& machine);

/// For the user's own ChatGPT sign-in: deletes the `auth.json` stub, if it can, and removes the blocks.
Result<void> hand_back_codex_files();

/// For the clean-up: removes the blocks, and the blank lines that they leave at the top. Answers whether there were
/// any.
Result<bool> clean_up_config();

}  // namespace tarvel
