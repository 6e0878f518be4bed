#pragma once

#include <functional>

#include "base/result.h"

// The main thread's loop. The window, the tray and the dialogs are used on that thread only, and call back on it.

namespace tarvel {

/// Connects to the desktop. Call it once, on the main thread, before anything else that needs one.
Result<void> open_desktop();

/// Returns after `quit_event_loop`.
void run_event_loop();

void quit_event_loop();

/// From any thread, also before the loop runs. Tasks run in the order in which they were posted, and must not throw.
void post_to_main_thread(std::function<void()> task);

}  // namespace tarvel
