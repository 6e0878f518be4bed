#pragma once

#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

// Working the Codex desktop app's window from outside. Each call has a connection of its own, and every wait in it is
// limited. After a stop, nothing more reaches the window.

namespace tarvel {

/// Types `text` into the composer as it is, and presses Enter.
Result<void> send_text_to_codex(std::string_view text, const std::stop_token& stop);

/// The last twelve messages on screen, oldest first. Empty on any failure.
std::vector<std::string> read_codex_messages(const std::stop_token& stop);

}  // namespace tarvel
