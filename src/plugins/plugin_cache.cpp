#include "plugins/plugin_cache.h"

#include <algorithm>

#include "platform/files.h"
#include "plugins/layout.h"
#include "plugins/names.h"

namespace tarvel {
namespace {

constexpr unsigned kMaxSkillDepth = 5;

bool dir_contains_skill_md(const Path& folder, unsigned depth) {
    if (depth > kMaxSkillDepth) return false;
    const auto entries = list_folder(folder);
    return entries && std::ranges::any_of(*entries, [&](const FolderEntry& entry) {
               if (entry.path.filename() == "SKILL.md") return true;
               return is_folder(entry.path) && dir_contains_skill_md(entry.path, depth + 1);
           });
}

}  // namespace

std::string CachedPlugin::id() const {
    return plugin_id(name, marketplace);
}

std::vector<CachedPlugin> list_cached_plugins(const Path& codex_home) {
    const Path cache = codex_home / "plugins" / "cache";
    std::vector<CachedPlugin> plugins;
    for (const std::string& marketplace : validly_named_folders(cache)) {
        for (const std::string& name : validly_named_folders(cache / marketplace)) {
            plugins.push_back({name, marketplace, dir_contains_skill_md(cache / marketplace / name, 0)});
        }
    }
    std::ranges::sort(plugins, {}, &CachedPlugin::id);
    return plugins;
}

}  // namespace tarvel
