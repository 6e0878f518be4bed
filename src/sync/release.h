#pragma once

#include "base/result.h"

// Giving Codex back. The caller of each holds `WORKSPACE_SELECTION_LOCK`.

namespace tarvel {

/// Stops the voice sidecar, and takes its block out of `config.toml`.
Result<void> release_voice();

/// Hands Codex back to its own ChatGPT sign-in: `release_voice`, and then the stub and our blocks go.
/// What is the user's stays, and a file that holds nothing of ours is not touched.
Result<void> release_codex_config();

}  // namespace tarvel
