#pragma once

#include <optional>

#include "platform/path.h"

// Where the user's files are. Nothing here touches the disk, and nullopt means that the environment names no home.

namespace tarvel {

/// `HOME`, else `USERPROFILE`, exactly as set.
std::optional<Path> user_home_dir();

/// `CODEX_HOME` unless it is blank, else ".codex" in the user's home.
std::optional<Path> codex_home_dir();

/// ".tarvel" in the user's home, for our own small marker files.
std::optional<Path> per_user_dir();

std::optional<Path> handoff_marker_path();

}  // namespace tarvel
