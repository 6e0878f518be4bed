#include "app/commands.h"
#include "host/background_command.h"
#include "plugins/curated_source.h"
#include "plugins/plugin_list.h"
#include "plugins/plugin_switch.h"
#include "plugins/shared_plugins.h"
#include "sync/remote_marketplace.h"

namespace tarvel {

host::Commands plugin_commands(const WorkerLane& changes) {
    using host::background_command;
    using host::lane_command;
    return {
        background_command<codex_plugins>("codex_plugins"),
        lane_command<install_shared_plugin>(changes, "install_shared_plugin", "source"),
        background_command<list_shared_plugins>("list_shared_plugins", "adminUrl"),
        lane_command<register_tarvel_marketplace>(changes, "register_tarvel_marketplace"),
        lane_command<register_tarvel_marketplace_remote>(changes, "register_tarvel_marketplace_remote", "adminUrl"),
        lane_command<set_plugin_enabled>(changes, "set_plugin_enabled", "plugin", "enabled"),
        lane_command<share_plugin>(changes, "share_plugin", "adminUrl", "name", "source", "category"),
    };
}

}  // namespace tarvel
