#include "app/commands.h"

namespace tarvel {

host::Commands all_commands() {
    host::Commands all;
    for (const auto& area : {
             account_commands(),
             codex_config_commands(),
             codex_runtime_commands(),
             diagnostics_commands(),
             history_commands(),
             plugin_commands(),
             remote_commands(),
             shell_commands(),
             sync_commands(),
             voice_commands(),
         }) {
        all.insert(all.end(), area.begin(), area.end());
    }
    return all;
}

}  // namespace tarvel
