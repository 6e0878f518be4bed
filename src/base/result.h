#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/core.h>

namespace tarvel {

/// A value, or the text that tells a person why there is none.
template <class T>
using Result = std::expected<T, std::string>;

/// A failed `Result` of any type.
inline std::unexpected<std::string> fail(std::string_view text) {
    return std::unexpected(std::string(text));
}

template <class First, class... Rest>
std::unexpected<std::string> fail(fmt::format_string<const First&, const Rest&...> format, const First& first,
                                  const Rest&... rest) {
    return std::unexpected(fmt::format(format, first, rest...));
}

/// `result`, with `prefix` put in front of its error text.
template <class T>
Result<T> prefixed(std::string_view prefix, Result<T> result) {
    if (!result) result.error().insert(0, prefix);
    return result;
}

}  // namespace tarvel

/// The value of a `Result`. On an error, returns that error from the enclosing function.
/// Use it as a statement or as the whole right-hand side of one, never among other arguments or initialisers:
/// GCC does not destroy the ones already built when it leaves in the middle.
#define TRY(...)                                                        \
    ({                                                                  \
        auto tried_ = (__VA_ARGS__);                                    \
        if (!tried_) return std::unexpected(std::move(tried_).error()); \
        *std::move(tried_);                                             \
    })
