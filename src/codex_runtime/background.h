#pragma once

#include <functional>
#include <string_view>

// Bodies of the threads that keep an eye on Codex.

namespace tarvel {

/// Looks for the agent once, so that the slow first copy is made before a sync needs it. Emits "codex-prewarm".
void prewarm_codex();

/// Every three seconds, hands `show_text` the text for the tray's Codex item and emits "codex-status".
[[noreturn]] void run_tray_status_loop(const std::function<void(std::string_view text)>& show_text);

}  // namespace tarvel
