#include "codex_config/managed_tables.h"

#include <algorithm>
#include <utility>

#include "base/text.h"
#include "codex_config/automation.h"
#include "codex_config/config_readers.h"
#include "codex_config/toml_values.h"

namespace tarvel {
namespace {

const KeyPath kCuratedTable{"marketplaces", "tarvel-curated"};
const KeyPath kAutomationTable{"mcp_servers", std::string(kAutomationServerName)};
constexpr std::string_view kPassedVariables = R"(["CODEX_HOME"])";

ManagedTable provider_table(const ConfigInputs& inputs) {
    constexpr std::string_view kTemplate = R"([model_providers.tarvel]
request_max_retries = 6
stream_max_retries = 8
stream_idle_timeout_ms = 300000
name = "tarvel"
base_url = {}
wire_api = "responses"
experimental_bearer_token = {}
http_headers = {{ "x-openai-actor-authorization" = "tarvel" }}
)";
    return {kProviderTable, fmt::format(kTemplate, toml_quote(inputs.base_url), toml_quote(inputs.token)),
            OnClash::replace};
}

ManagedTable marketplace_table(const KeyPath& path, const Path& folder, OnClash on_clash) {
    const std::string source = toml_quote(path_text(folder));
    return {path, fmt::format("[{}]\nsource = {}\nsource_type = \"local\"\n", toml_key(path), source), on_clash};
}

ManagedTable plugin_table(const std::string& id, bool enabled) {
    const KeyPath path{"plugins", id};
    return {path, fmt::format("[{}]\nenabled = {}\n", toml_key(path), enabled), OnClash::yield};
}

ManagedTable automation_table(const Path& program, bool has_codex_home_variable) {
    std::string text = fmt::format("[{}]\ncommand = {}\nargs = [\"mcp\"]\n", toml_key(kAutomationTable),
                                   toml_quote(path_text(program)));
    // Codex keeps the variable from its MCP servers unless asked, and the sidecar would write to the wrong home.
    if (has_codex_home_variable) text += fmt::format("env_vars = {}\n", kPassedVariables);
    return {kAutomationTable, text, OnClash::replace};
}

/// A table that the user keeps for the folder stays the user's, so that the hand-back cannot take it away.
ManagedTable project_table(const Path& folder) {
    const std::string name = path_text(folder);
    return {{"projects", name},
            fmt::format("[projects.{}]\ntrust_level = \"trusted\"\n", toml_quote(name)),
            OnClash::yield};
}

std::vector<std::string> plugin_ids(const LocalMarketplace& marketplace) {
    std::vector<std::string> ids;
    ids.reserve(marketplace.plugins.size());
    for (const std::string& name : marketplace.plugins) ids.push_back(fmt::format("{}@{}", name, marketplace.name));
    return ids;
}

/// Whether `line` registers the folder of Codex's local marketplace.
bool is_local_marketplace_source(const TomlLine& line, const std::optional<LocalMarketplace>& known) {
    if (line.table.size() != 2 || !line.sets({"marketplaces", line.table[1], "source"})) return false;
    const std::string source = toml_string_value(line.value()).value_or("");
    return replace_all(source, "\\", "/").ends_with("/.tmp/plugins") || (known && source == path_text(known->root));
}

bool grants_trust(const TomlLine& line) {
    return line.key == KeyPath{"trust_level"} && toml_string_value(line.value()) == "trusted";
}

}  // namespace

std::vector<ManagedTable> managed_tables(const ConfigInputs& inputs, std::string_view old_text) {
    std::vector<ManagedTable> tables;
    const auto add = [&](ManagedTable table) {
        std::erase_if(tables, [&](const ManagedTable& earlier) { return earlier.path == table.path; });
        tables.push_back(std::move(table));
    };
    add(provider_table(inputs));
    if (const auto& local = inputs.local_marketplace) {
        add(marketplace_table({"marketplaces", local->name}, local->root, OnClash::yield));
        const auto states = read_config_plugin_states(old_text);
        for (const std::string& id : plugin_ids(*local)) {
            const bool was_on = !states.contains(id) || states.at(id);
            add(plugin_table(id, was_on && !is_one_of(id, inputs.disabled_plugins)));
        }
    }
    if (const auto& folder = inputs.curated_marketplace)
        add(marketplace_table(kCuratedTable, *folder, OnClash::replace));
    const MachineFacts& machine = inputs.machine;
    if (machine.automation_program) add(automation_table(*machine.automation_program, machine.has_codex_home_variable));
    for (const Path& folder : machine.trusted_folders) add(project_table(folder));
    return tables;
}

std::vector<Path> project_folders(const Path& user_home) {
    return {user_home / "workspace", user_home / "Documents", user_home / "Desktop", user_home / "Projects"};
}

TableOwnership::TableOwnership(const TomlLines& file, const MachineFacts& machine,
                               std::optional<LocalMarketplace> local_marketplace)
    : automation_program_(machine.automation_program.transform(path_text)),
      local_marketplace_(std::move(local_marketplace)) {
    for (const TomlLine& line : file) {
        if (is_local_marketplace_source(line, local_marketplace_)) local_marketplace_names_.push_back(line.table[1]);
    }
    if (!machine.user_home) return;
    for (const Path& folder : project_folders(*machine.user_home)) project_names_.push_back(path_text(folder));
}

bool TableOwnership::owns(std::span<const TomlLine> section) const {
    const KeyPath& table = section.front().table;
    if (section.front().kind != TomlLine::Kind::header || table.size() != 2) return false;
    const std::string& group = table[0];
    const std::string& name = table[1];
    if (table == kProviderTable || table == kCuratedTable || table == kAutomationTable) return true;
    if (group == "marketplaces") return is_one_of(name, local_marketplace_names_);
    if (group == "projects") return is_one_of(name, project_names_) && std::ranges::any_of(section, grants_trust);
    // A plugin that the user has set up further is the user's from then on.
    const auto is_foreign_key = [](const TomlLine& line) { return line.is_key() && !is_managed_key(line); };
    return group == "plugins" && is_local_plugin(name) && std::ranges::none_of(section, is_foreign_key);
}

bool TableOwnership::is_our_server(std::span<const TomlLine> section) const {
    const auto starts_sidecar = [&](const TomlLine& line) {
        return line.key == KeyPath{"command"} && toml_string_value(line.value()) == automation_program_;
    };
    return automation_program_ && section.front().opens(kAutomationTable) &&
           std::ranges::any_of(section, starts_sidecar);
}

bool TableOwnership::is_local_plugin(const std::string& id) const {
    if (local_marketplace_) return is_one_of(id, plugin_ids(*local_marketplace_));
    return std::ranges::any_of(local_marketplace_names_, [&](const auto& name) { return id.ends_with('@' + name); });
}

bool is_managed_key(const TomlLine& line) {
    const std::string& group = line.table.front();
    const std::string& key = line.key.front();
    if (group == "model_providers") {
        return is_one_of(key, {"request_max_retries", "stream_max_retries", "stream_idle_timeout_ms", "name",
                               "base_url", "wire_api", "experimental_bearer_token", "http_headers"});
    }
    if (group == "mcp_servers") {
        return key == "command" || key == "args" || (key == "env_vars" && line.value() == kPassedVariables);
    }
    if (group == "marketplaces") return key == "source" || key == "source_type";
    if (group == "plugins") return key == "enabled";
    return group == "projects" && key == "trust_level";
}

}  // namespace tarvel
