#include "app/run.h"

#include "app/commands.h"
#include "app/context.h"
#include "app/setup.h"
#include "host/application.h"
#include "host/deep_links.h"
#include "platform/environment.h"

namespace tarvel {
namespace {

void on_second_instance(const std::vector<std::string>& arguments) {
    host::announce_deep_links(arguments);
    show_window();
}

void on_run_event(host::RunEvent) {}

}  // namespace

void run() {
    prepare_standard_streams();
    host::run_application({
        .context = build_context_or_exit(),
        .on_second_instance = on_second_instance,
        .plugins = {host::opener_plugin(), host::dialog_plugin(), host::file_system_plugin(), host::deep_link_plugin(),
                    host::process_plugin(), host::shell_plugin()},
        .commands = all_commands(),
        .setup = setup_app,
        .on_run_event = on_run_event,
    });
}

}  // namespace tarvel
