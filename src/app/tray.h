#pragma once

#include "base/result.h"

namespace tarvel {

/// Puts up the tray icon with its menu, which is the only way to quit.
Result<void> build_tray();

}  // namespace tarvel
