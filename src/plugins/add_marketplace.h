#pragma once

#include <functional>
#include <string_view>

#include "base/result.h"
#include "platform/path.h"

// Registering a marketplace through the agent.

namespace tarvel {

/// `find_codex_cli`, with a missing agent as the error.
Result<Path> require_codex_cli();

/// Runs `codex plugin marketplace add`. A refusal by the agent is an error, which quotes what it printed.
/// `on_refusal` hears that text first.
Result<void> add_marketplace(const Path& codex_path, std::string_view source,
                             const std::function<void(std::string_view detail)>& on_refusal = {});

}  // namespace tarvel
