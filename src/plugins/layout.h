#pragma once

#include <string>
#include <vector>

#include "platform/path.h"

// How Codex lays out marketplaces and plug-ins on disk.

namespace tarvel {

/// The file that makes `root` a marketplace.
Path marketplace_manifest(const Path& root);

/// The folders in `parent`, links followed, whose names pass `is_valid_plugin_name`, in ascending byte order.
/// Empty when `parent` cannot be listed.
std::vector<std::string> validly_named_folders(const Path& parent);

}  // namespace tarvel
