#pragma once

#include <string>

#include "base/result.h"

// Removing what we added. Both are refused with "CODEX_RUNNING" while the desktop app runs, answer a message for the
// user, and are called with no lock held.

namespace tarvel {

/// Removes our blocks, the stub, the catalog and our local folder, and leaves the hand-off marker so that no sync
/// brings them back. A `config.toml` that cannot be cleaned ends it at once. Any later failure is returned after the
/// other steps have been done.
Result<std::string> cleanup_codex_managed();

/// `cleanup_codex_managed`, and only if that succeeds, our data folders and the sign-in.
/// Fails when a credential is left behind.
Result<std::string> uninstall_tarvel();

}  // namespace tarvel
