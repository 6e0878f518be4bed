#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvel {

/// Two lower-case digits for each byte.
std::string to_hex(std::string_view bytes);

/// The standard alphabet, with padding.
std::string to_base64(std::string_view bytes);

/// Nullopt unless `text` is in the standard alphabet and padded.
std::optional<std::string> from_base64(std::string_view text);

/// Escapes every byte but ASCII letters, digits and "-._~".
std::string percent_encode(std::string_view text);

/// A "%" without two hex digits stays as it is. Invalid UTF-8 in the result is replaced.
std::string percent_decode(std::string_view text);

}  // namespace tarvel
