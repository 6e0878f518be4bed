#include "app/run.h"

#include "account/session_state.h"
#include "app/commands.h"
#include "app/context.h"
#include "app/setup.h"
#include "codex_runtime/status.h"
#include "fixtures/a1.h"
#include "fixtures/a3.h"
#include "fixtures/redetect.h"
#include "host/application.h"
#include "host/deep_links.h"
#include "platform/environment.h"
#include "voice/supervisor.h"

namespace tarvel {
namespace {

/// These take over the process before it has a window or has met a running instance. Answers whether one did.
bool run_acceptance_mode() {
    if (a1_fixture_requested()) {
        run_a1_fixture();
    } else if (a3_fixture_requested()) {
        run_a3_fixture();
    } else if (controlled_redetect_requested()) {
        run_controlled_redetect_fixture(redetect_codex().to_json());
    } else {
        return false;
    }
    return true;
}

void on_second_instance(const std::vector<std::string>& arguments) {
    host::announce_deep_links(arguments);
    show_window();
}

void on_run_event(host::RunEvent) {
    std::ignore = interrupt_voice();
}

}  // namespace

void run() {
    prepare_standard_streams();
    if (run_acceptance_mode()) host::end_process(0);
    set_voice_stop(stop_voice_sidecar);
    host::run_application({
        .context = build_context_or_exit(),
        .on_second_instance = on_second_instance,
        .plugins = {host::opener_plugin(), host::dialog_plugin(), host::file_system_plugin(), host::deep_link_plugin(),
                    host::updater_plugin(), host::process_plugin(), host::shell_plugin()},
        .commands = all_commands(),
        .setup = setup_app,
        .on_run_event = on_run_event,
    });
}

}  // namespace tarvel
