#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvel {

/// The user's `AGENTS.md` text as the admin server has it, or as it was at the last sync.
struct PrefsVersion {
    std::optional<std::string> text;
    std::optional<std::string> stamp;  ///< The server's. A later one is greater, byte by byte.
};

enum class PrefsAction { pull, push, nothing };

/// The three-way decision. Pulls only a `remote` that has a text. When both sides have changed, the server's wins,
/// and the puller keeps the local text aside.
PrefsAction decide_prefs_action(std::string_view local_text, const PrefsVersion& remote, const PrefsVersion& base);

}  // namespace tarvel
