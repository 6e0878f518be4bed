/*
 * Registers the curated marketplace with Codex by running the agent, and separately remembers one
 * folder for the whole process. Registration compares the wanted folder with the one in the
 * agent's config, and removes the old entry first only if they differ. It takes the shipped folder
 * directly and does not consult the remembered one.
 */
#include "plugins/curated_source.h"

#include <mutex>
#include <tuple>

#include "codex_config/config_readers.h"
#include "codex_config/toml_values.h"
#include "host/resource_folder.h"
#include "platform/files.h"
#include "platform/process.h"
#include "plugins/add_marketplace.h"
#include "plugins/names.h"

namespace tarvel {
namespace {

// `folder` is touched only under `mutex`. The getter answers a copy, so callers hold no lock while
// they use it.
struct {
    std::mutex mutex;
    std::optional<Path> folder;
} CURATED_MARKETPLACE_SLOT;

std::optional<Path> curated_marketplace_dir() {
    const auto resources = host::resource_folder();
    if (!resources) return std::nullopt;
    const Path shipped = *resources / "marketplace" / kCuratedMarketplace;
    if (!path_exists(shipped)) return std::nullopt;
    return shipped;
}

/// The agent registers a folder by its real path, which a symbolic link or another spelling does not change.
bool is_same_folder(const Path& a, const Path& b) {
    const auto real_a = real_path(a);
    const auto real_b = real_path(b);
    // A path that cannot be resolved matches nothing, so a registration whose folder has gone is
    // replaced.
    return real_a && real_b && *real_a == *real_b;
}

std::optional<std::string> registered_curated_folder() {
    const KeyPath source{"marketplaces", std::string(kCuratedMarketplace), "source"};
    // A config that cannot be read counts as empty, and so as having no registration.
    return toml_string_at(readable_config_text().value_or(""), source);
}

void unregister_curated_marketplace(const Path& agent) {
    const std::string name(kCuratedMarketplace);
    // The outcome is ignored, because the `add_marketplace` that follows decides whether the
    // registration succeeded.
    std::ignore = run_to_end({.program = agent, .args = {"plugin", "marketplace", "remove", name}});
}

}  // namespace

std::optional<Path> curated_marketplace_source() {
    const std::scoped_lock lock(CURATED_MARKETPLACE_SLOT.mutex);
    return CURATED_MARKETPLACE_SLOT.folder;
}

void set_curated_marketplace_source(const Path& folder) {
    const std::scoped_lock lock(CURATED_MARKETPLACE_SLOT.mutex);
    CURATED_MARKETPLACE_SLOT.folder = folder;
}

void remember_curated_marketplace_dir() {
    // Without a shipped folder, the slot keeps what it held.
    if (const auto shipped = curated_marketplace_dir()) set_curated_marketplace_source(*shipped);
}

Result<void> register_curated_folder(const Path& agent, const Path& folder) {
    const auto registered = registered_curated_folder();
    // With no registration or the same folder, the agent is only asked to add. With another
    // folder, the old entry is removed first.
    const bool replaces = registered && !is_same_folder(Path(*registered), folder);
    if (replaces) unregister_curated_marketplace(agent);
    auto added = add_marketplace(agent, path_text(folder));
    // The old entry is already removed by now, so it is put back as the config spelled it. The
    // caller still gets the first failure, whether or not this works.
    if (!added && replaces) std::ignore = add_marketplace(agent, *registered);
    return added;
}

Result<std::string> register_tarvel_marketplace() {
    const Path agent = TRY(require_codex_cli());
    const auto shipped = curated_marketplace_dir();
    if (!shipped) return fail("未找到 tarvel-curated manifest（资源缺失）");
    TRY(register_curated_folder(agent, *shipped));
    return fmt::format("已注册 tarvel-curated（来源 {}）", path_text(*shipped));
}

}  // namespace tarvel
