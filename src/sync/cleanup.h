#pragma once

#include <optional>
#include <string>

#include "base/result.h"

// Removing what we added. Both are refused with "CODEX_RUNNING" while the desktop app runs, answer a message for the
// user, and are called with no lock held.

namespace tarvel {

/// Gives `config.toml` back, removes the stub, the catalog, our local folder, our block of `AGENTS.md` and the
/// automation skill, and leaves the hand-off marker so that no sync brings them back. A `config.toml` that cannot be
/// given back ends it at once. Any later failure is returned after the other steps have been done.
/// The message is in the page's `lang`, English for exactly "en", where it is not one of the fixed texts.
Result<std::string> cleanup_codex_managed(const std::optional<std::string>& lang);

/// `cleanup_codex_managed`, and only if that succeeds, our data folders and the sign-in.
/// Fails when a credential is left behind.
Result<std::string> uninstall_tarvel();

}  // namespace tarvel
