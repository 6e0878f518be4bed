#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One of the forms in which secrets arrive: a member that names one, as JSON, a header, a form or a setting writes it.

namespace tarvel {

/// The bytes of a text from `begin` to `end` hold a secret, and "<redacted>" and `closing` go in their place. An empty
/// span marks a value that is empty.
struct SecretSpan {
    std::size_t begin;
    std::size_t end;
    /// The quote that a value that was cut off lacks.
    std::string_view closing = {};
};

/// `text` with "<redacted>" for each run of spans that overlap or touch.
std::string without_spans(std::string_view text, std::vector<SecretSpan> spans);

/// Adds the spans of the values of members such as "access_token", "api_key", "x-api-key", "password",
/// "client_secret", "authorization" and "cookie", in any case, at any depth, quoted or not. `text` need not be valid
/// JSON: what we quote is usually a part of some answer. `lowered` is `text` in ASCII lower case.
void find_secret_members(std::string_view text, std::string_view lowered, std::vector<SecretSpan>& spans);

/// Whether `name` ends as the names of those members do, in any case.
bool names_a_secret(std::string_view name);

/// The quote that `text` begins with: a quotation mark, an apostrophe, or a quotation mark escaped once for each level
/// of JSON that stands inside a string of JSON. Empty when there is none.
std::string_view leading_quote(std::string_view text);

/// The bytes of the value that `text` begins with and `quote` encloses, both quotes included. A value that is cut off
/// runs to the end of the text.
std::size_t quoted_size(std::string_view text, std::string_view quote);

/// The bytes of the blanks that `text` begins with: white space, as JSON escapes it ("\t") and as a URL encodes it
/// ("%20").
std::size_t blanks_size(std::string_view text);

}  // namespace tarvel
