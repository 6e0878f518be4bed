#pragma once

#include "base/result.h"

namespace tarvel {

/// Opens the window and the tray, and starts the threads of start-up. Runs once, on the main thread.
Result<void> setup_app();

}  // namespace tarvel
