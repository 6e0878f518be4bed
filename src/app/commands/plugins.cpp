#include "app/commands.h"
#include "plugins/curated_source.h"
#include "plugins/plugin_list.h"

namespace tarvel {

host::Commands plugin_commands() {
    using host::command;
    return {
        command<codex_plugins>("codex_plugins"),
        command<register_tarvel_marketplace>("register_tarvel_marketplace"),
    };
}

}  // namespace tarvel
