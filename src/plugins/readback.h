#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/app_server_reply.h"
#include "plugins/curated_snapshot.h"
#include "plugins/plugin_cache.h"
#include "plugins/plugin_list.h"

// Checks that the curated plug-ins in Codex are the ones that the company's catalog names, and that they work.

namespace tarvel {

/// What Codex has, from three views that do not depend on each other. Each covers every marketplace.
struct PluginInventory {
    std::vector<PluginEntry> listed;
    std::vector<CachedPlugin> cached;
    std::vector<RuntimeSkill> skills;
};

struct StalePlugin {
    std::string plugin;       ///< Its id.
    std::string_view reason;  ///< "manifest_missing", "plugin_list_missing" or "runtime_skill_missing".

    Json to_json() const;
};

/// At most one verdict for each cached plug-in of the curated marketplace, ordered by id.
std::vector<StalePlugin> compare_curated_plugins(const std::set<std::string>& curated_names,
                                                 const PluginInventory& inventory);

/// Leaves exactly one activity event: verified, stale, or why it could not tell. Starts the agent twice, and may wait
/// 16 seconds for its app server.
void verify_curated_plugins(const CuratedSnapshot& snapshot);

}  // namespace tarvel
