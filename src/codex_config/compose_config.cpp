#include "codex_config/compose_config.h"

#include <algorithm>
#include <utility>

#include "base/text.h"
#include "codex_config/automation.h"
#include "codex_config/byok_channels.h"
#include "codex_config/codex_files.h"
#include "codex_config/composed_config.h"
#include "codex_config/config_readers.h"
#include "codex_config/edit_config.h"
#include "codex_config/managed_blocks.h"
#include "codex_config/markers.h"
#include "codex_config/mcp_servers.h"
#include "codex_config/toml_tables.h"
#include "codex_config/toml_values.h"
#include "codex_config/user_settings.h"
#include "codex_config/voice_block.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/user_folders.h"

namespace tarvel {
namespace {

/// These mean something only in a provider's table, and ours has them.
bool is_retry_key_at_root(const TomlLine& line) {
    return line.sets({"request_max_retries"}) || line.sets({"stream_max_retries"}) ||
           line.sets({"stream_idle_timeout_ms"});
}

UserConfig user_part(std::string_view text, std::size_t first_line, const ConfigInputs& inputs,
                     WebSearchSwitch web_search) {
    TomlLines file = scan_toml(text);
    number_lines(file, first_line);
    const TableOwnership ownership(file, inputs.machine, inputs.local_marketplace);
    UserConfig user = strip_managed_blocks(file, ownership, web_search);
    if (inputs.denied_mcp_servers) remove_denied_mcp_servers(user.lines, *inputs.denied_mcp_servers);
    std::erase_if(user.lines, is_retry_key_at_root);
    if (inputs.channel_comment) {
        std::erase_if(user.lines, [](const TomlLine& line) { return is_byok_channel_comment(line.text); });
    }
    remove_duplicate_tables(user.lines);
    while (!user.lines.empty() && user.lines.back().kind == TomlLine::Kind::blank) user.lines.pop_back();
    return user;
}

std::string top_block(std::string_view model, const Path& catalog_path, const std::optional<std::string>& effort) {
    const std::string effort_line = effort ? fmt::format("model_reasoning_effort = {}\n", toml_quote(*effort)) : "";
    return fmt::format("{}\nmodel = {}\nmodel_provider = {}\nmodel_catalog_json = {}\n{}{}\n", kTopBlock.markers.begin,
                       toml_quote(model), toml_quote(kManagedProvider), toml_quote(path_text(catalog_path)),
                       effort_line, kTopBlock.markers.end);
}

/// Takes `table` out of the user's part, and answers its text with the keys that others have added to it.
std::string claim_table(UserConfig& user, const ManagedTable& table) {
    TomlLines added = std::move(user.additions[table.path]);
    user.additions.erase(table.path);
    remove_table(user.lines, table.path, SubTables::keep);
    for (const TomlLine& ours : scan_toml(table.text)) {
        if (!ours.is_key()) continue;
        std::erase_if(added, [&](const TomlLine& line) { return !line.is_key() || lies_in(line.key, ours.key); });
        remove_table(user.lines, ours.full_path(), SubTables::remove);
    }
    return added.empty() ? table.text : table.text + join_lines(added) + '\n';
}

std::string provider_block(UserConfig& user, const std::vector<ManagedTable>& tables) {
    std::vector<std::string> texts;
    for (const ManagedTable& table : tables) {
        unfold_inline_tables(user.lines, {table.path.front()});
        if (table.on_clash == OnClash::yield && defines_table(user.lines, table.path)) continue;
        texts.push_back(claim_table(user, table));
    }
    return fmt::format("{}\n{}{}", kProviderBlock.markers.begin, join(texts, "\n"), kProviderBlock.markers.end);
}

}  // namespace

MachineFacts machine_facts() {
    MachineFacts machine{.user_home = user_home_dir(),
                         .automation_program = automation_exe_path(),
                         .has_codex_home_variable = !is_blank(env_var("CODEX_HOME").value_or(""))};
    if (machine.user_home) {
        std::ranges::copy_if(project_folders(*machine.user_home), std::back_inserter(machine.trusted_folders),
                             path_exists);
    }
    return machine;
}

EditResult<std::string> compose_config(std::string_view old_text, const ConfigInputs& inputs) {
    old_text = without_byte_order_mark(old_text);
    const std::string_view voice_block = leading_voice_block(old_text);
    const bool web_search = supports_web_search(inputs.codex_version);
    UserConfig user = user_part(old_text.substr(voice_block.size()), std::ranges::count(voice_block, '\n') + 1, inputs,
                                web_search ? WebSearchSwitch::keep : WebSearchSwitch::remove);

    desktop_mode_pass(user.lines);
    const std::string web_search_block = web_search ? web_search_feature_pass(user.lines) : "";
    const std::string model = read_config_model(old_text, inputs.models).value_or(inputs.default_model);
    const auto effort = choose_reasoning_effort(user.lines, inputs, model, read_config_reasoning_effort(old_text));
    const std::string provider = provider_block(user, managed_tables(inputs, old_text));
    const std::string last_line = inputs.channel_comment ? fmt::format("\n{}\n", *inputs.channel_comment) : "";

    return validated_config(ComposedConfig{
        .user_file = old_text,
        .head = fmt::format("{}{}\n", voice_block, top_block(model, inputs.catalog_path, effort)),
        .user_lines = with_orphaned_additions(std::move(user)),
        .tail = fmt::format("\n\n{}{}{}", web_search_block, provider, last_line),
    });
}

}  // namespace tarvel
