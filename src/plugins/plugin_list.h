#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/json_fwd.h"
#include "base/result.h"
#include "platform/path.h"

namespace tarvel {

struct PluginEntry {
    std::string name;
    std::string marketplace;
    bool enabled;  ///< Installed and switched on.

    std::string id() const;
    Json to_json() const;
};

/// The plug-ins in what `codex plugin list` prints, ordered by id. Every other line is skipped.
std::vector<PluginEntry> parse_plugin_list(std::string_view output);

/// Asks the agent at `codex_path`.
Result<std::vector<PluginEntry>> list_installed_plugins(const Path& codex_path);

/// Empty when there is no agent, or it cannot tell.
std::vector<PluginEntry> codex_plugins();

}  // namespace tarvel
