#pragma once

#include <optional>
#include <string>

#include "base/result.h"
#include "codex_config/hand_back.h"
#include "diagnostics/language.h"

// Giving Codex back. The caller of each holds `WORKSPACE_SELECTION_LOCK`.

namespace tarvel {

/// Stops the voice sidecar, and takes its block out of `config.toml`.
Result<void> release_voice();

/// Hands Codex back to its own ChatGPT sign-in: `release_voice`, and then the stub and our blocks go.
/// What is the user's stays, and a file that holds nothing of ours is not touched.
Result<GivenBackFile> release_codex_config();

/// What the user is to know of a give-back that could not use the record of their settings, in their language: the
/// settings that did not come back, if any did not.
std::optional<std::string> unusable_record_notice(const GivenBackFile& given, const Language& language);

}  // namespace tarvel
