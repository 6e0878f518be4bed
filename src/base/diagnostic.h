#pragma once

#include <string>
#include <string_view>

#include <fmt/core.h>

namespace tarvel {

/// "[tarvel] " and `text` after `redact_secrets`, on one line that ends with a line feed.
std::string diagnostic_line(std::string_view text);

/// Writes `diagnostic_line` of `text` to standard error, in one piece that no other thread can split.
void diagnostic(std::string_view text);

template <class First, class... Rest>
void diagnostic(fmt::format_string<const First&, const Rest&...> format, const First& first, const Rest&... rest) {
    diagnostic(fmt::format(format, first, rest...));
}

}  // namespace tarvel
