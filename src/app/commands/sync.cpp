#include "app/commands.h"
#include "app/long_commands.h"
#include "codex_config/desktop_defaults.h"
#include "codex_runtime/status.h"
#include "host/background_command.h"
#include "sync/byok.h"
#include "sync/cleanup.h"
#include "sync/ensure.h"
#include "sync/login_mode.h"
#include "sync/prefs_sync.h"
#include "sync/resync.h"

namespace tarvel {
namespace {

Result<std::string> apply_codex_recommended_defaults() {
    TRY(require_codex_closed());
    return apply_codex_global_state_defaults();
}

}  // namespace

host::Commands sync_commands(const WorkerLane& changes) {
    using host::background_command;
    using host::lane_command;
    return {
        lane_command<apply_byok_channels>(changes, "apply_byok_channels", "channels", "plan"),
        lane_command<apply_byok_config>(changes, "apply_byok_config", "baseUrl", "apiKey", "models", "plan"),
        status_command<apply_codex_config_worker>("apply_codex_config", "config-applied", "adminUrl"),
        lane_command<apply_codex_recommended_defaults>(changes, "apply_codex_recommended_defaults"),
        lane_command<cleanup_codex_managed>(changes, "cleanup_codex_managed", "lang"),
        background_command<list_byok_channels>("list_byok_channels", "plan"),
        reply_command<resync_config_worker>("resync_config", "resync-config-result", "adminUrl"),
        lane_command<resync_config_ws>(changes, "resync_config_ws", "adminUrl", "workspace"),
        lane_command<save_byok_channels>(changes, "save_byok_channels", "channels", "plan"),
        lane_command<set_chatgpt_login>(changes, "set_chatgpt_login", "enabled", "lang"),
        reply_command<sync_prefs_worker>("sync_prefs", "prefs-sync-result", "adminUrl"),
        lane_command<uninstall_tarvel>(changes, "uninstall_tarvel"),
    };
}

}  // namespace tarvel
