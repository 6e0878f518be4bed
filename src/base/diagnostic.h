#pragma once

#include <string_view>

#include <fmt/core.h>

namespace tarvel {

/// Writes "[tarvel] " and `text` to standard error, as one line that no other thread can split. Keep secrets out.
void diagnostic(std::string_view text);

template <class First, class... Rest>
void diagnostic(fmt::format_string<const First&, const Rest&...> format, const First& first, const Rest&... rest) {
    diagnostic(fmt::format(format, first, rest...));
}

}  // namespace tarvel
