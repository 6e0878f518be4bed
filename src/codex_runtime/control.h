#pragma once

#include "base/result.h"

// Starting, raising and ending the Codex desktop app.

namespace tarvel {

/// Starts the Store app, else a standalone one from the search path, and does not wait for it.
Result<void> launch_codex();

/// Brings the window of a running app to the front.
Result<void> focus_codex_window();

/// Ends the app by force and starts it again, waiting up to five seconds in between. Does nothing unless it runs.
Result<void> restart_codex_now();

}  // namespace tarvel
