#pragma once

#include <optional>

#include "platform/path.h"

// Finding the Codex command-line agent.

namespace tarvel {

/// An agent that can be started: the one on the search path, else our copy of the one in the Store package.
/// Looks afresh on every call, and never answers a half-made copy.
std::optional<Path> find_codex_cli();

/// Our folder under `LOCALAPPDATA`, which holds that copy. Nullopt unless the variable names an absolute path.
std::optional<Path> local_cache_dir();

}  // namespace tarvel
