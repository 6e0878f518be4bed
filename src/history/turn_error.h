#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json_fwd.h"

namespace tarvel {

/// Why a turn failed, in words that are safe to show.
struct TurnError {
    std::string text;
    std::optional<std::uint32_t> attempt;
    /// The status that the agent recorded beside the text, which need not name it.
    std::optional<std::uint16_t> http_status;
};

TurnError plain_error_text(std::string_view raw);

/// For an error that may be a text, or an object with one somewhere inside, or with only a code.
/// A request id that the value names is kept in the text, and a status that it records is kept too.
/// Nullopt for null and for a blank text.
std::optional<TurnError> structured_error_text(const Json& value);

}  // namespace tarvel
