#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

// What the people who run the admin server hear from us. All of these block.

namespace tarvel {

/// The server's answer text, with the token that signs the member in to the feedback widget.
Result<std::string> fetch_feedback_token(std::string_view admin_base);

/// Reports our version and device. The server's answer text may demand an update. Never refreshes the tokens.
Result<std::string> post_version_report(std::string_view admin_base);

struct ErrorReport {
    std::string message;
    std::optional<std::string> stack;
    std::optional<std::string> kind;
    std::optional<std::string> codex_version;
};

/// Sends the report to `default_admin_base`, with its secrets masked, and tells nobody how that went.
/// Signed out, it sends nothing.
void post_error_report(const ErrorReport& report);

}  // namespace tarvel
