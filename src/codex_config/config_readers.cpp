#include "codex_config/config_readers.h"

#include <algorithm>
#include <iterator>
#include <mutex>

#include "base/json_read.h"
#include "base/known_secrets.h"
#include "base/secret_members.h"
#include "base/text.h"
#include "codex_config/codex_files.h"
#include "codex_config/models.h"
#include "codex_config/toml_values.h"
#include "platform/files.h"

namespace tarvel {
namespace {

/// A file that changed this recently may change again, and keep its time and size.
constexpr Duration kSettlingTime = std::chrono::seconds(1);

struct ConfigLook {
    bool is_settled = false;
    std::optional<FileInfo> info;  ///< None for a missing file.
};

std::mutex config_look_turn;
ConfigLook last_config_look;

}  // namespace

std::optional<std::string> read_config_model(std::string_view config_text, const std::vector<std::string>& offered) {
    const auto model = toml_string_at(config_text, {"model"}).transform(normalize_model_name);
    return model && is_one_of(*model, dedupe_catalog_models(offered)) ? model : std::nullopt;
}

std::optional<std::string> read_config_reasoning_effort(std::string_view config_text) {
    const auto effort = toml_string_at(config_text, {"model_reasoning_effort"});
    return effort && is_one_of(*effort, {"low", "medium", "high", "xhigh", "max"}) ? effort : std::nullopt;
}

std::map<std::string, bool> read_config_plugin_states(std::string_view config_text) {
    return toml_flags_in(config_text, "plugins", "enabled");
}

void remember_config_secrets(std::string_view config_text) {
    std::vector<std::string> secrets;
    for (const TomlLine& line : scan_toml(config_text)) {
        if (!line.is_key()) continue;
        const KeyPath path = line.full_path();
        const bool holds_secrets =
            names_a_secret(path.back()) ||
            std::ranges::any_of(path, [](const std::string& part) { return part == "http_headers" || part == "env"; });
        if (!holds_secrets) continue;
        std::ranges::move(toml_strings_in(line.value()), std::back_inserter(secrets));
    }
    remember_secrets("config.toml", std::move(secrets));
}

std::optional<std::string> readable_config_text() {
    const auto path = codex_config_path();
    if (!path) return std::nullopt;
    auto text = read_text_file(*path);
    // A missing file holds no secret. One that cannot be read may still hold those that it held.
    if (text) remember_config_secrets(text->value_or(""));
    return std::move(text).value_or(std::nullopt);
}

void learn_changed_config_secrets() {
    const auto path = codex_config_path();
    if (!path) return;
    const auto info = file_info(*path);
    if (!info) return;
    const std::lock_guard turn(config_look_turn);
    if (last_config_look.is_settled && last_config_look.info == *info) return;
    const bool is_settled = !*info || (*info)->modified + kSettlingTime < std::chrono::system_clock::now();
    last_config_look = {is_settled, *info};
    std::ignore = readable_config_text();
}

TomlLines read_config_lines() {
    return scan_toml(readable_config_text().value_or(""));
}

std::optional<std::string> read_config_bearer_token() {
    for (const TomlLine& line : read_config_lines()) {
        if (!line.sets({"model_providers", std::string(kManagedProvider), "experimental_bearer_token"})) continue;
        // We spell strings as JSON does. A token in another form is not one that we wrote.
        return parse_json_as<std::optional<std::string>>(line.value()).value_or(std::nullopt);
    }
    return std::nullopt;
}

}  // namespace tarvel
