#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/context.h"
#include "host/plugin.h"
#include "platform/single_instance.h"
#include "platform/window.h"

// The host runs one application in one window. Unless said otherwise, everything here belongs to the main thread.

namespace tarvel::host {

/// The exit status of a process that could not start.
inline constexpr int kStartFailure = 101;

enum class RunEvent { exit_requested, exit };

struct Application {
    Context context;
    SecondLaunchHandler on_second_instance;
    std::vector<Plugin> plugins;
    Commands commands;
    /// Runs once, as soon as the event loop does. An error ends the process.
    std::function<Result<void>()> setup;
    std::function<void(RunEvent)> on_run_event;
};

/// Runs the event loop, and ends the process with it. A second launch hands over to the first and ends at once.
[[noreturn]] void run_application(Application application);

/// Of the running application. From any thread.
const Context& context();

struct MainWindow {
    std::string title;
    std::string page;
    WindowSize size;
    WindowSize minimum_size;
    bool visible;
    std::string init_script;
    std::optional<std::string> browser_arguments;
    std::function<void(PageLoad)> on_page_load;
    std::function<void()> on_close_requested;
};

/// Opens the window on the application's page, with the bridge in place.
Result<void> open_main_window(const MainWindow& window);

/// Leaves the event loop, and ends the process with `status`.
void request_exit(int status);

/// Like `request_exit`, and starts the program again with the same arguments.
void request_restart();

/// Ends the process at once. Workers may still be running, so no destructor may.
[[noreturn]] void end_process(int status);

}  // namespace tarvel::host
