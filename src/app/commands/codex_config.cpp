#include "app/commands.h"
#include "codex_config/agents_md.h"
#include "codex_config/mcp_servers.h"
#include "codex_config/work_folder.h"

namespace tarvel {

host::Commands codex_config_commands() {
    using host::command;
    return {
        command<add_mcp_server>("add_mcp_server", "name", "command", "args"),
        command<get_agents_md>("get_agents_md"),
        command<get_codex_workdir>("get_codex_workdir"),
        command<list_mcp_servers>("list_mcp_servers"),
        command<remove_mcp_server>("remove_mcp_server", "name"),
        command<set_agents_md>("set_agents_md", "content"),
        command<set_codex_workdir>("set_codex_workdir", "path"),
    };
}

}  // namespace tarvel
