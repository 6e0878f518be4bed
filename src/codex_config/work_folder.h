#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

// Codex puts new projects in Documents/Codex. A link in that place moves them elsewhere.

namespace tarvel {

/// Where the link leads, or nullopt when there is no link.
std::optional<std::string> get_codex_workdir();

/// Points the link at `path`, which is absolute or begins with "~", and is created if need be. Never replaces a folder
/// that holds anything, and keeps the old link when the new one cannot be made. Answers a message for the user.
Result<std::string> set_codex_workdir(std::string_view path);

}  // namespace tarvel
