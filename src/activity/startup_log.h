#pragma once

#include <optional>
#include <string_view>

namespace tarvel {

/// The detail that blames the web-view host for a failed window.
inline constexpr std::string_view kHostDetail = "host";

/// Notes in "tarvel-webview-startup.jsonl", in the Codex home, how far the window's start has come. Only known stages
/// and details are written, so no text of the page's ever reaches the file. Fails silently.
void record_webview_boot_stage(std::string_view stage, std::optional<std::string_view> detail = std::nullopt);

}  // namespace tarvel
