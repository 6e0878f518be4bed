#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// One of the forms in which secrets arrive: a member that names one, as JSON, a header or a setting writes it.

namespace tarvel {

/// The bytes of a text from `begin` to `end` hold a secret, and "<redacted>" and `closing` go in their place. An empty
/// span marks a value that is empty.
struct SecretSpan {
    std::size_t begin;
    std::size_t end;
    /// The quote that a value that was cut off lacks.
    std::string_view closing = {};
};

/// Adds the spans of the values of members such as "access_token", "api_key", "x-api-key", "password",
/// "client_secret" and "authorization", in any case, at any depth, quoted or not. `text` need not be valid JSON: what
/// we quote is usually a part of some answer.
void find_secret_members(std::string_view text, std::vector<SecretSpan>& spans);

}  // namespace tarvel
