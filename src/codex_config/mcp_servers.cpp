#include "codex_config/mcp_servers.h"

#include <span>

#include "base/json_fields.h"
#include "base/json_read.h"
#include "base/text.h"
#include "codex_config/automation.h"
#include "codex_config/codex_files.h"
#include "codex_config/config_readers.h"
#include "codex_config/edit_config.h"
#include "codex_config/toml_tables.h"
#include "codex_config/toml_values.h"
#include "platform/files.h"

namespace tarvel {
namespace {

const std::string kServers = "mcp_servers";

bool has_reserved_prefix(std::string_view name) {
    return name.starts_with("tarvel_");
}

/// The sync writes the sidecar's entry back, so it is ours as much as those of the reserved prefix.
bool is_managed_name(std::string_view name) {
    return has_reserved_prefix(name) || name == kAutomationServerName;
}

/// The name under which the table that `line` opens is listed: "x", or "x.env" for a sub-table.
std::optional<std::string> listed_name(const TomlLine& line) {
    if (line.kind != TomlLine::Kind::header || line.table.size() < 2 || line.table[0] != kServers) return std::nullopt;
    return join(std::span(line.table).subspan(1), ".");
}

std::string_view without_outer_quotes(std::string_view text) {
    while (text.starts_with('"')) text.remove_prefix(1);
    while (text.ends_with('"')) text.remove_suffix(1);
    return text;
}

std::vector<McpServer> parse_mcp_servers(const TomlLines& lines) {
    std::vector<McpServer> servers;
    McpServer* server = nullptr;
    for (const TomlLine& line : lines) {
        if (line.is_header()) {
            const auto name = listed_name(line);
            server =
                name ? &servers.emplace_back(McpServer{.name = *name, .managed = is_managed_name(*name)}) : nullptr;
        } else if (server && line.key == KeyPath{"command"}) {
            server->command = without_outer_quotes(line.value());
        } else if (server && line.key == KeyPath{"args"}) {
            server->args = parse_json_as<std::vector<std::string>>(line.value()).value_or(server->args);
        }
    }
    return servers;
}

EditResult<std::string> with_mcp_server(std::string_view config_text, const McpServer& server) {
    TomlLines lines = scan_toml(config_text);
    unfold_inline_tables(lines, {kServers});
    if (defines_table(lines, {kServers, server.name})) return fail("MCP「{}」已存在", server.name);
    std::string text = join_lines_exactly(lines);
    if (!text.empty() && !text.ends_with('\n')) text += '\n';
    return validated_config(fmt::format("{}\n[{}.{}]\ncommand = {}\nargs = {}\n", text, kServers, server.name,
                                        toml_quote(server.command), json_text(server.args)));
}

/// Answers whether there was one.
bool remove_server(TomlLines& lines, std::string_view name) {
    const auto header = std::ranges::find_if(lines, [&](const TomlLine& line) { return listed_name(line) == name; });
    const KeyPath table = header != lines.end() ? header->table : KeyPath{kServers, std::string(name)};
    return remove_table(lines, table, SubTables::remove);
}

EditResult<std::string> without_mcp_server(std::string_view config_text, std::string_view name) {
    TomlLines lines = scan_toml(config_text);
    if (!remove_server(lines, name)) return fail("未找到 MCP「{}」", name);
    return validated_config(join_lines_exactly(lines));
}

}  // namespace

TARVEL_JSON_WRITER(McpServer, name, command, args, managed)

std::vector<McpServer> list_mcp_servers() {
    return parse_mcp_servers(read_config_lines());
}

Result<void> add_mcp_server(std::string_view name, std::string_view command, const std::vector<std::string>& args) {
    const McpServer server{.name = std::string(trim(name)), .command = std::string(trim(command)), .args = args};
    if (server.name.empty() || server.command.empty()) return fail("name / command 不能为空");
    if (!is_bare_key(server.name)) return fail("name 仅允许字母/数字/下划线/连字符");
    if (has_reserved_prefix(server.name)) return fail("tarvel_ 前缀为 tarvel 预装保留");
    TRY(edit_config([&](std::string_view text) { return with_mcp_server(text, server); }));
    return {};
}

Result<void> remove_mcp_server(std::string_view name) {
    name = trim(name);
    if (is_managed_name(name)) return fail("tarvel 预装的 MCP 不可删除");
    const Path path = TRY(require_home(codex_config_path()));
    TRY(real_path(path));  // Here a missing file is an error.
    TRY(edit_config(path, [&](std::string_view text) { return without_mcp_server(text, name); }));
    return {};
}

void remove_denied_mcp_servers(TomlLines& lines, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if (!is_blank(name) && !is_managed_name(trim(name))) remove_server(lines, trim(name));
    }
}

}  // namespace tarvel
