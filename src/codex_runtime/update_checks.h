#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/json_fwd.h"
#include "base/result.h"

// Is there a newer desktop app than the installed one?

namespace tarvel {

struct CodexVersions {
    std::optional<std::string> installed;
    std::optional<std::string> latest;

    /// False unless both are known.
    bool update_available() const;
    Json to_json() const;
};

/// Asks the `brew` package manager. Where there is none, as on most machines, `latest` stays unknown.
CodexVersions check_codex_update_brew();

struct CodexUpdateCheck {
    CodexVersions versions;
    std::optional<std::string> download_url;  ///< On the company's mirror if that is usable, else the official one.
    std::optional<std::string> official_url;
    bool mirror_available;

    Json to_json() const;
};

/// Asks the manifest of the company's mirror, which needs no sign-in.
Result<CodexUpdateCheck> codex_mirror_update_check(std::string_view admin_url);

}  // namespace tarvel
