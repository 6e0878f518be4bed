#include "app/commands.h"

namespace tarvel {

host::Commands all_commands() {
    const WorkerLane changes;
    host::Commands all;
    for (const auto& area : {
             account_commands(changes),
             codex_config_commands(changes),
             codex_runtime_commands(),
             diagnostics_commands(),
             history_commands(),
             plugin_commands(changes),
             remote_commands(),
             shell_commands(),
             sync_commands(changes),
             voice_commands(),
         }) {
        all.insert(all.end(), area.begin(), area.end());
    }
    return all;
}

}  // namespace tarvel
