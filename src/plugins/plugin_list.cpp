#include "plugins/plugin_list.h"

#include <algorithm>
#include <optional>

#include "base/json.h"
#include "base/json_fields.h"
#include "base/text.h"
#include "codex_runtime/cli.h"
#include "platform/process.h"
#include "plugins/names.h"

namespace tarvel {
namespace {

/// A row reads "name@marketplace  installed, enabled  1.0.0  path".
std::optional<PluginEntry> parse_row(std::string_view line) {
    const std::size_t at = line.find('@');
    if (at == std::string_view::npos) return std::nullopt;

    const std::string_view name = trim(line.substr(0, at));
    const std::string_view rest = line.substr(at + 1);
    const std::size_t gap = find_white_space(rest);
    if (gap == std::string_view::npos) return std::nullopt;

    const std::string_view marketplace = rest.substr(0, gap);
    if (!is_valid_plugin_name(name) || !is_valid_plugin_name(marketplace)) return std::nullopt;
    return PluginEntry{std::string(name), std::string(marketplace), line.contains("installed, enabled")};
}

}  // namespace

std::string PluginEntry::id() const {
    return plugin_id(name, marketplace);
}

TARVEL_JSON_WRITER(PluginEntry, name, marketplace, enabled)

std::vector<PluginEntry> parse_plugin_list(std::string_view output) {
    std::vector<PluginEntry> entries;
    for (const std::string_view line : split_lines(output)) {
        if (auto entry = parse_row(line)) entries.push_back(*std::move(entry));
    }
    std::ranges::stable_sort(entries, {}, &PluginEntry::id);
    return entries;
}

Result<std::vector<PluginEntry>> list_installed_plugins(const Path& codex_path) {
    const auto run = run_to_end({.program = codex_path, .args = {"plugin", "list"}});
    if (!run) return fail("codex plugin list 启动失败: {}", run.error());
    if (!run->status.success()) return fail("codex plugin list 失败: {}", trim(lossy_utf8(run->errors)));
    return parse_plugin_list(lossy_utf8(run->output));
}

std::vector<PluginEntry> codex_plugins() {
    const auto agent = find_codex_cli();
    if (!agent) return {};
    return list_installed_plugins(*agent).value_or(std::vector<PluginEntry>());
}

}  // namespace tarvel
