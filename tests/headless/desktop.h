#pragma once

#include <optional>

#include "base/json_fwd.h"
#include "platform/single_instance.h"
#include "platform/tray.h"
#include "platform/window.h"

namespace tarvel::headless {

/// What the application has set up, for the line protocol to act on. Main thread only.
struct Desktop {
    WindowOptions window;
    WindowHandlers page;
    Tray tray;
    SecondLaunchHandler on_second_launch;
    std::optional<Path> next_save_path;
};

Desktop& desktop();

/// One line on standard output.
void print(const Json& message);

}  // namespace tarvel::headless
