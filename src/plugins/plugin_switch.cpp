#include "plugins/plugin_switch.h"

#include <mutex>
#include <optional>
#include <tuple>

#include "activity/activity_log.h"
#include "base/json_read.h"
#include "base/text.h"
#include "codex_config/codex_files.h"
#include "codex_config/edit_config.h"
#include "codex_config/toml_values.h"
#include "platform/replace_file.h"
#include "platform/user_folders.h"

namespace tarvel {
namespace {

constexpr std::string_view kListFile = "tarvel-disabled-plugins.json";

using Ids = std::vector<std::string>;

/// Each switch writes the whole list back, so two at once would lose the choice of one.
std::mutex switch_mutex;

Result<Ids> parse_list(const std::optional<std::string>& text) {
    if (!text || is_blank(*text)) return Ids();
    return prefixed(fmt::format("{} 无效: ", kListFile), parse_json_as<Ids>(*text));
}

Ids with_choice(Ids disabled, const std::string& plugin, bool enabled) {
    if (enabled) {
        std::erase(disabled, plugin);
    } else if (!is_one_of(plugin, disabled)) {
        disabled.push_back(plugin);
    }
    return disabled;
}

std::string with_plugin_state(std::string_view config_text, const std::string& plugin, bool enabled) {
    TomlLines lines = scan_toml(config_text);
    for (TomlLine& line : lines) {
        if (line.sets({"plugins", plugin, "enabled"})) line.text = fmt::format("{} = {}", toml_key(line.key), enabled);
    }
    return join_lines_exactly(lines);
}

void restore(const Path& file, const std::optional<std::string>& text) {
    if (text) {
        std::ignore = replace_file(file, *text);
    } else {
        std::ignore = remove_path(file);
    }
}

}  // namespace

std::vector<std::string> read_disabled_plugins() {
    const auto home = codex_home_dir();
    if (!home) return {};
    return parse_list(read_text_file(*home / kListFile).value_or(std::nullopt)).value_or(Ids());
}

Result<void> set_plugin_enabled(const std::string& plugin, bool enabled) {
    const std::scoped_lock lock(switch_mutex);
    const Path home = TRY(require_home(codex_home_dir()));
    const Path list_file = home / kListFile;
    const auto old_list = TRY(read_text_file(list_file));
    const Ids disabled = TRY(parse_list(old_list));

    // The list comes first, so that a sync between the two writes already follows the new choice.
    TRY(create_folders(home));
    TRY(replace_file(list_file, pretty_json_text(with_choice(disabled, plugin, enabled))));
    const auto edited = edit_config([&](std::string_view text) { return with_plugin_state(text, plugin, enabled); });
    if (!edited) {
        restore(list_file, old_list);
        return fail(edited.error().text);
    }

    record_activity("plugin.enable", fmt::format("{} · {}", enabled ? "启用插件" : "禁用插件", plugin), "ok",
                    {{"plugin", plugin}, {"enabled", enabled}, {"source", "local"}});
    return {};
}

}  // namespace tarvel
