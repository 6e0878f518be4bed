#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "codex_config/compose_config.h"
#include "codex_config/managed_blocks.h"
#include "codex_config/original_config.h"
#include "codex_config/toml_lines.h"

// Taking our blocks out of the `config.toml` of the Codex home, and putting back what our syncs took out of the
// user's part or changed in it. A file that we never managed, a missing file and a missing Codex home are left alone;
// an unreadable file is an error. The voice block has a remover of its own.

namespace tarvel {

/// The lines of `config_text` that stay once all of ours go: the user's part as it stands now.
TomlLines user_lines(std::string_view config_text, const MachineFacts& machine,
                     StrayModelLines stray_model_lines = StrayModelLines::remove);

/// The user's part of `config_text`, or nullopt when no part of it is ours.
std::optional<std::string> released_config(std::string_view config_text, const MachineFacts& machine);

/// What giving `config.toml` back did.
struct GivenBackFile {
    bool had_ours = false;
    /// A record that could not be used: the settings that only it kept did not come back.
    std::optional<UnusableRecord> unusable_record;
};

/// For the user's own ChatGPT sign-in: deletes the `auth.json` stub, if it can, and gives the file back.
Result<GivenBackFile> hand_back_codex_files();

/// For the clean-up: gives the file back.
Result<GivenBackFile> clean_up_config();

}  // namespace tarvel
