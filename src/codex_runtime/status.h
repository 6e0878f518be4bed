#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "base/json_fwd.h"
#include "base/result.h"

namespace tarvel {

/// The programs that the desktop app runs as, whether or not it came from the Store.
inline constexpr std::array<std::string_view, 2> kDesktopImages = {"Codex.exe", "ChatGPT.exe"};

struct CodexStatus {
    bool installed = false;              ///< From the Store. Any other copy shows only in `running`.
    std::optional<std::string> version;  ///< Of the Store package.
    bool running = false;
    bool auto_update = true;

    Json to_json() const;
};

/// Whether a desktop app runs right now. False when that cannot be found out.
bool codex_running();

/// Fails with "CODEX_RUNNING", which the page knows, while a desktop app runs. For changes that it would undo.
Result<void> require_codex_closed();

/// What is installed is detected once and then remembered; `running` is always fresh.
/// An acceptance mode gives its fixed answer instead.
CodexStatus codex_status();

/// Like `codex_status`, but detects again. Other callers wait for the new answer.
CodexStatus redetect_codex();

}  // namespace tarvel
