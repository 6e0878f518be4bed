#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvel::automation {

/// The answer to one line of JSON-RPC from an MCP client, or nullopt when it wants none.
std::optional<std::string> answer_mcp_line(std::string_view line);

/// Serves the tools on standard input and output until the input ends, one call at a time and in order, so that no two
/// of them can lock each other out of the database. Answers the exit status.
int runMCP();

}  // namespace tarvel::automation
