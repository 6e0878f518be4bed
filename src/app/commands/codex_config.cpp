#include "app/commands.h"
#include "codex_config/agents_md.h"
#include "codex_config/mcp_servers.h"
#include "codex_config/work_folder.h"
#include "host/background_command.h"

namespace tarvel {

host::Commands codex_config_commands(const WorkerLane& changes) {
    using host::command;
    using host::lane_command;
    // A sync rewrites these files under the same locks as the edits here, however long the file.
    return {
        lane_command<add_mcp_server>(changes, "add_mcp_server", "name", "command", "args"),
        command<get_agents_md>("get_agents_md"),
        command<get_codex_workdir>("get_codex_workdir"),
        command<list_mcp_servers>("list_mcp_servers"),
        lane_command<remove_mcp_server>(changes, "remove_mcp_server", "name"),
        lane_command<set_agents_md>(changes, "set_agents_md", "content"),
        command<set_codex_workdir>("set_codex_workdir", "path"),
    };
}

}  // namespace tarvel
