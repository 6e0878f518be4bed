#include "plugins/local_marketplace.h"

#include "base/json_read.h"
#include "platform/files.h"
#include "platform/user_folders.h"
#include "plugins/layout.h"
#include "plugins/names.h"

namespace tarvel {
namespace {

std::optional<std::string> marketplace_name(const Path& root) {
    const auto manifest = read_text_file(marketplace_manifest(root)).value_or(std::nullopt);
    if (!manifest) return std::nullopt;
    return text_member(parse_json(*manifest).value_or(nullptr), "name");
}

std::vector<std::string> plugins_in(const Path& folder) {
    auto names = validly_named_folders(folder);
    std::erase_if(names, [&](const auto& name) { return !is_file(folder / name / ".codex-plugin" / "plugin.json"); });
    return names;
}

}  // namespace

std::optional<LocalMarketplace> read_local_plugin_marketplace() {
    const auto home = codex_home_dir();
    if (!home) return std::nullopt;

    const Path root = *home / ".tmp" / "plugins";
    const auto name = marketplace_name(root);
    if (!name || !is_valid_plugin_name(*name)) return std::nullopt;
    auto plugins = plugins_in(root / "plugins");
    if (plugins.empty()) return std::nullopt;
    return LocalMarketplace{*name, root, std::move(plugins)};
}

}  // namespace tarvel
