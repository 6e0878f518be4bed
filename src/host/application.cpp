/*
 * Carries the application from its claim on the single instance to the end of the process.
 * `run_application` builds the router from the commands of the application and its plugins,
 * publishes the state through `running`, posts `set_up` and enters the event loop. The page's
 * messages reach the router through `receive_message`, and answers go back through `send_answer`
 * on the main thread. `request_exit` and `request_restart` leave their status and flag in
 * `running` and quit the loop; the cleanup and the restart follow in `run_application`.
 */
#include "host/application.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "base/diagnostic.h"
#include "base/worker.h"
#include "embedded/bridge.h"
#include "embedded/links.h"
#include "host/router.h"
#include "platform/dialogs.h"
#include "platform/environment.h"
#include "platform/event_loop.h"
#include "platform/process.h"
#include "platform/tray.h"

namespace tarvel::host {
namespace {

struct Running {
    Application application;
    Router router;
    std::thread::id main_thread = std::this_thread::get_id();
    int exit_status = 0;
    bool restart = false;
};

/// Lives in `run_application`, which never returns.
Running* running = nullptr;

Commands all_commands(const Application& application) {
    Commands commands = application.commands;
    for (const Plugin& plugin : application.plugins) {
        commands.insert(commands.end(), plugin.commands.begin(), plugin.commands.end());
    }
    return commands;
}

// The window's address and the origin check in `receive_message` both use this, so the page that
// we open counts as our own.
std::string page_origin() {
    return context().development_server.value_or(std::string(application_origin()));
}

void send_answer(std::string_view json) {
    if (std::this_thread::get_id() == running->main_thread) return post_to_page(json);
    // The task may run after this call has returned, when the view's text may be gone, so it
    // carries a copy.
    post_to_main_thread([json = std::string(json)] { post_to_page(json); });
}

void receive_message(std::string_view origin, std::string_view text) {
    running->router.receive(origin == page_origin() ? Sender::own_page : Sender::foreign_page, text, send_answer);
}

// Runs whenever a page starts to load, the first one included, and once more at exit. An
// `on_page_gone` therefore has to cope with having nothing to end.
void end_what_the_page_started() {
    for (const Plugin& plugin : running->application.plugins) {
        if (plugin.on_page_gone) plugin.on_page_gone();
    }
}

[[noreturn]] void fail_to_start(std::string_view step, std::string_view error) {
    diagnostic("{} failed: {}", step, error);
    show_start_failure(error);
    end_process(kStartFailure);
}

// Takes the application as a parameter because `running` is still null at this point, so
// `context()` cannot be used yet.
Result<Instance> join_desktop(const Application& application) {
    TRY(open_desktop());
    return claim_single_instance(application.context.identifier,
                                 guarded("second launch", application.on_second_instance));
}

void set_up() {
    const auto outcome = result_guarded("setup", running->application.setup);
    if (!outcome) fail_to_start("setting up the application", outcome.error());
}

Result<void> start_successor() {
    const Path program = TRY(executable_path());
    // Has to come before the start: a successor that found the instance still claimed would take
    // itself for a second launch, hand over to this process and end. The path is looked up
    // earlier, so a failure there leaves the claim in place.
    release_single_instance();
    return start_detached({.program = program, .args = program_arguments()});
}

}  // namespace

void run_application(Application application) {
    const auto instance = join_desktop(application);
    if (!instance) fail_to_start("building the application", instance.error());
    if (instance == Instance::handed_over) end_process(0);

    // The core plugin has to be in the list before the router collects the commands, and the
    // router has to be built before `application` is moved from.
    application.plugins.push_back(core_plugin());
    Router router(all_commands(application));
    static Running state{std::move(application), std::move(router)};
    // Set before the loop starts, since `set_up` and the window's callbacks reach the application
    // through it.
    running = &state;

    post_to_main_thread(set_up);
    run_event_loop();

    state.application.on_run_event(RunEvent::exit);
    end_what_the_page_started();
    remove_tray();
    if (state.restart) {
        // A failed restart is only logged, and the process still ends with the requested status.
        if (const auto started = start_successor(); !started) diagnostic("restart failed: {}", started.error());
    }
    end_process(state.exit_status);
}

const Context& context() {
    return running->application.context;
}

Result<void> open_main_window(const MainWindow& window) {
    const Path data = TRY(local_data_dir());
    const auto on_page_load = [hook = window.on_page_load](PageLoad stage) {
        // Comes before the hook, so that what the previous page started has been told to end when
        // the application hears of the new page.
        if (stage == PageLoad::started) end_what_the_page_started();
        hook(stage);
    };
    return create_window(
        {
            .title = window.title,
            .url = fmt::format("{}/{}", page_origin(), window.page),
            .size = window.size,
            .minimum_size = window.minimum_size,
            .visible = window.visible,
            .icon_png = context().icon_png,
            .init_script = fmt::format("{}{}{}", kBridgeScript, kLinkScript, window.init_script),
            .browser_arguments = window.browser_arguments,
            .data_folder = data / context().identifier,
        },
        {
            .asset = [](std::string_view path) { return serve_asset(context().assets, path); },
            .message = guarded("page message", receive_message),
            .page_load = guarded("page load", on_page_load),
            .close_requested = guarded("window close", window.on_close_requested),
        });
}

void request_exit(int status) {
    // Stored before the loop is told to quit, because `run_application` reads it afterwards. The
    // `exit_requested` handler is informed, not asked: it returns nothing that could hold the exit
    // back.
    running->exit_status = status;
    running->application.on_run_event(RunEvent::exit_requested);
    quit_event_loop();
}

void request_restart() {
    running->restart = true;
    request_exit(0);
}

void end_process(int status) {
    // `_Exit` runs no exit handlers or static destructors and need not flush streams, so buffered
    // output could be lost without this.
    std::fflush(stdout);
    std::_Exit(status);
}

}  // namespace tarvel::host
