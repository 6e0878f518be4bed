#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/secret_members.h"

// A server or a page may quote a secret as JSON or a URL spells it, or as one of them spells the other: "a/b" as
// "a\/b", "a\u002Fb", "a%2fb" or "a\\\/b". A secret is looked for in all of these, and where a text was cut.

namespace tarvel {

/// So many characters of a secret at the end of a text that was cut are masked: fewer would match ordinary words.
inline constexpr std::size_t kShortestCutSecret = 12;

/// A secret as it is looked for.
struct SoughtSecret {
    std::string value;
    /// As a form reads it, where "+" stands for a space: with a space for each of both.
    std::string in_form;
    /// The bytes of its first `kShortestCutSecret` characters, or 0 when it has no more than those.
    std::size_t cut_size = 0;
};

SoughtSecret sought_secret(std::string value);

/// Adds the spans of `text` where one of `secrets` stands, in any of the spellings above, and the span of the first
/// `kShortestCutSecret` characters or more of one that end the text.
void find_spelled_secrets(std::string_view text, std::span<const SoughtSecret> secrets, std::vector<SecretSpan>& spans);

/// `text` with "<redacted>" for each of `secrets`, in any of the spellings above.
std::string without_spelled_secrets(std::string_view text, std::span<const SoughtSecret> secrets);

}  // namespace tarvel
