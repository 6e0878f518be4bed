#pragma once

#include <string_view>

#include "base/result.h"

namespace tarvel {

/// Puts up the tray icon with its menu, which is the only way to quit.
Result<void> build_tray();

/// Changes the text of the menu's Codex item. From any thread.
void set_tray_codex_text(std::string_view text);

}  // namespace tarvel
