#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "platform/path.h"

// The block at the very top of `config.toml` that sends Codex's voice traffic to the voice sidecar. All else in the
// file stays byte for byte, and a file with damaged voice markers is refused.

namespace tarvel {

/// Empty for a missing file.
Result<std::string> read_codex_config_text(const Path& config_path);

/// `config_text` with a fresh block. Refused when the user has set one of the block's keys.
Result<std::string> compose_voice_config(std::string_view config_text, std::string_view backend_base_url,
                                         std::string_view local_base_url);

Result<void> write_voice_config_block(const Path& config_path, std::string_view backend_base_url,
                                      std::string_view local_base_url);

/// Touches no file that has no block.
Result<void> remove_voice_config_block(const Path& config_path);

/// The block with which `config_text` begins, if it is just as we write it. Else empty.
std::string_view leading_voice_block(std::string_view config_text);

}  // namespace tarvel
