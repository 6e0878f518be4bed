#include "plugins/readback.h"

#include <algorithm>

#include "activity/activity_log.h"
#include "base/json_fields.h"
#include "base/text.h"
#include "codex_runtime/cli.h"
#include "platform/files.h"
#include "platform/user_folders.h"
#include "plugins/app_server.h"
#include "plugins/names.h"

namespace tarvel {
namespace {

bool loads_a_skill_of(const CachedPlugin& plugin, const std::vector<RuntimeSkill>& skills) {
    const std::string folder = fmt::format("/plugins/cache/{}/{}/", plugin.marketplace, plugin.name);
    return std::ranges::any_of(skills, [&](const RuntimeSkill& skill) {
        return skill.enabled && replace_all(skill.path, "\\", "/").contains(folder);
    });
}

std::optional<std::string_view> why_stale(const CachedPlugin& plugin, const std::set<std::string>& curated_names,
                                          const PluginInventory& inventory) {
    if (!curated_names.contains(plugin.name)) return "manifest_missing";
    const auto listed = std::ranges::find(inventory.listed, plugin.id(), &PluginEntry::id);
    if (listed == inventory.listed.end()) return "plugin_list_missing";
    if (listed->enabled && plugin.has_skill && !loads_a_skill_of(plugin, inventory.skills)) {
        return "runtime_skill_missing";
    }
    return std::nullopt;
}

/// The error is a fixed reason, since what the agent prints is not for the activity log.
Result<PluginInventory> take_inventory() {
    const auto home = codex_home_dir();
    if (!home) return fail("无法解析 CODEX_HOME");
    const auto agent = find_codex_cli();
    if (!agent) return fail("未找到 Codex 可执行文件");

    auto listed = list_installed_plugins(*agent);
    if (!listed) return fail("plugin_list_failed");
    auto cached = list_cached_plugins(*home);
    auto skills = list_runtime_skills(*agent, *home, real_path(".").value_or(*home));
    if (!skills) return fail("runtime_skills_failed");
    return PluginInventory{*std::move(listed), std::move(cached), *std::move(skills)};
}

}  // namespace

TARVEL_JSON_WRITER(StalePlugin, plugin, reason)

std::vector<StalePlugin> compare_curated_plugins(const std::set<std::string>& curated_names,
                                                 const PluginInventory& inventory) {
    std::vector<StalePlugin> stale;
    for (const CachedPlugin& plugin : inventory.cached) {
        if (plugin.marketplace != kCuratedMarketplace) continue;
        if (const auto reason = why_stale(plugin, curated_names, inventory)) stale.push_back({plugin.id(), *reason});
    }
    std::ranges::sort(stale, {}, &StalePlugin::plugin);
    return stale;
}

void verify_curated_plugins(const CuratedSnapshot& snapshot) {
    Json payload = {{"marketplace", kCuratedMarketplace}, {"manifest_count", snapshot.plugin_names.size()}};
    const auto inventory = take_inventory();
    if (!inventory) {
        return record_activity("catalog.plugin.readback", "Tarvel curated plugin read-back failed", "failed", payload,
                               inventory.error());
    }

    payload["plugin_list_count"] = inventory->listed.size();
    payload["cache_count"] = inventory->cached.size();
    payload["runtime_skill_count"] = inventory->skills.size();
    const auto stale = compare_curated_plugins(snapshot.plugin_names, *inventory);
    if (stale.empty()) {
        return record_activity("catalog.plugin.readback", "Tarvel curated plugin inventory verified", "ok", payload);
    }
    payload["stale"] = stale;
    record_activity("catalog_active_plugin_stale", "Active Tarvel curated plugin is stale", "failed", payload);
}

}  // namespace tarvel
