#pragma once

#include <string>
#include <vector>

#include "base/result.h"

// Which plug-ins the user wants on. The choice is kept twice: in `config.toml` for Codex, and in a list of our own,
// which outlives the tables that a hand-back removes.

namespace tarvel {

/// The ids that the user has switched off. Empty when the list is missing or cannot be read.
/// A writer of `config.toml` reads it inside `edit_config`, and so never undoes a switch made meanwhile.
std::vector<std::string> read_disabled_plugins();

/// Switches the plug-in with the id `plugin` and records that in the activity log. On an error nothing has changed.
Result<void> set_plugin_enabled(const std::string& plugin, bool enabled);

}  // namespace tarvel
