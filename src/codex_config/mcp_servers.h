#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/json_fwd.h"
#include "base/result.h"
#include "codex_config/toml_lines.h"

// The MCP servers of `config.toml`. Names that begin with "tarvel_" are ours, and can be neither added nor removed; the
// automation sidecar's entry is ours too, and cannot be removed.

namespace tarvel {

struct McpServer {
    std::string name;
    std::string command;
    std::vector<std::string> args;
    bool managed = false;

    Json to_json() const;
};

/// One for each `[mcp_servers.…]` header, in the order of the file. Empty when the file cannot be read.
std::vector<McpServer> list_mcp_servers();

Result<void> add_mcp_server(std::string_view name, std::string_view command, const std::vector<std::string>& args);

/// With its sub-tables, however the file spells it.
Result<void> remove_mcp_server(std::string_view name);

/// Takes the servers of `names` out of `lines`, the user's part of the file, as `remove_mcp_server` does. Ours stay.
void remove_denied_mcp_servers(TomlLines& lines, const std::vector<std::string>& names);

}  // namespace tarvel
