#pragma once

#include <string>

#include "base/result.h"

// The settings that we recommend for the Codex desktop app, in its own state file.

namespace tarvel {

/// Sets them, after a backup of the file. Answers a message for the user. A running Codex would overwrite the change,
/// which is for the caller to rule out.
Result<std::string> apply_codex_global_state_defaults();

/// The same, silently, at the first start for a Codex home and never again.
void apply_codex_defaults_once();

}  // namespace tarvel
