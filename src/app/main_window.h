#pragma once

#include "base/result.h"

namespace tarvel {

/// Opens the window, hidden when the system started us at sign-in. Closing it only hides it.
Result<void> build_main_window();

}  // namespace tarvel
