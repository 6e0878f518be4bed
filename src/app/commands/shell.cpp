#include "activity/startup_log.h"
#include "app/autostart.h"
#include "app/commands.h"
#include "fixtures/models_interaction.h"
#include "fixtures/onboarding.h"

namespace tarvel {
namespace {

// The page's prompt to move the program into the Applications folder has no job on Windows.

Json app_install_status() {
    return {{"in_applications", true}, {"app_path", ""}, {"can_prompt", false}};
}

Result<void> move_to_applications() {
    return fail("仅 macOS 支持");
}

}  // namespace

host::Commands shell_commands() {
    using host::command;
    return {
        command<app_install_status>("app_install_status"),
        command<autolaunch_is_enabled>("autolaunch_is_enabled"),
        command<codex_onboarding_claim_flow>("codex_onboarding_claim_flow"),
        command<codex_onboarding_fixture_mode>("codex_onboarding_fixture_mode"),
        command<codex_onboarding_record>("codex_onboarding_record", "event", "elapsedMs"),
        command<models_interaction_fixture_mode>("models_interaction_fixture_mode"),
        command<models_interaction_record>("models_interaction_record", "event", "model", "elapsedMs", "detail"),
        command<move_to_applications>("move_to_applications"),
        command<set_autolaunch>("set_autolaunch", "enable"),
        command<record_webview_boot_stage>("webview_boot_event", "stage", "detail"),
    };
}

}  // namespace tarvel
