#pragma once

#include <optional>

#include "base/result.h"
#include "platform/path.h"

// Starting, raising and ending the Codex desktop app.

namespace tarvel {

/// A desktop app on the search path that did not come from the Store, and can therefore be given arguments.
std::optional<Path> find_standalone_codex();

/// Ends every desktop app by force, Store or standalone, and does not wait for it to go. An agent that runs under the
/// same image name is left alone.
void kill_desktop_apps();

/// Starts the Store app, else a standalone one from the search path, and does not wait for it.
Result<void> launch_codex();

/// Brings the window of a running app to the front.
Result<void> focus_codex_window();

/// Ends the app by force and starts it again, waiting up to five seconds in between. Does nothing unless it runs.
Result<void> restart_codex_now();

}  // namespace tarvel
