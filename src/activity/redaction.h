#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/json_fwd.h"

// Keeps secrets and conversation content out of what is stored or shown for diagnosis.

namespace tarvel {

/// What stands in the place of a secret.
inline constexpr std::string_view kRedacted = "<redacted>";

/// The most characters that `redact_text` returns.
inline constexpr std::size_t kMaxRedactedCharacters = 2000;

/// `text` without the values after "bearer ", "token=" and "api_key=".
/// A token that stands behind no such marker is not recognised.
std::string redact_marked_values(std::string_view text);

/// `text` with every web address reduced by `sanitize_url`.
std::string redact_urls(std::string_view text);

/// `text` without `secret`, wherever it stands. A secret of a few bytes would match ordinary words, and is left.
std::string redact_known_secret(std::string_view text, std::string_view secret);

/// Fit for the log: on one line, passed through `redact_marked_values` and `redact_urls`, and cut to length.
std::string redact_text(std::string_view text);

/// Applies `redact_text` to every string in `value`, and blanks the members that hold a conversation, such as "prompt".
void redact_json(Json& value);

/// Scheme, host, port and path only. Nullopt unless `text` is a URL with a plain host.
std::optional<std::string> sanitize_url(std::string_view text);

/// `text`, or its first `limit` characters and a mark that says it was cut.
std::string truncate_chars(std::string_view text, std::size_t limit);

}  // namespace tarvel
