#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The port on which the Codex desktop app, when it was started with it, speaks the Chrome DevTools Protocol.

namespace tarvel {

inline constexpr std::uint16_t CODEX_CDP_PORT = 9223;

/// Whether the port answers. Takes less than a second.
bool probe_codex_cdp();

/// The WebSocket address of the app's window.
std::optional<std::string> find_codex_page_ws_url();

enum class DebuggingPort {
    open,
    no_standalone_app,  ///< The Store's app cannot be given the port. Nothing was ended.
    stayed_closed,      ///< The app was started again, in vain.
};

/// Unless the port answers already, ends the desktop app and starts a standalone one with it. That can take half a
/// minute.
DebuggingPort ensure_codex_cdp();

}  // namespace tarvel
