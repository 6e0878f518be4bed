#include "base/secret_members.h"

#include <algorithm>
#include <array>
#include <optional>

#include "base/redaction.h"
#include "base/text.h"

namespace tarvel {
namespace {

constexpr std::string_view kBlanks = " \t\r\n";

/// How the names of secret members end, so that "access_token" and "client_secret" count too.
constexpr auto kNameEndings =
    std::to_array<std::string_view>({"token", "api_key", "apikey", "api-key", "password", "secret", "authorization"});

/// A word before the value that names how it is to be read, as in "Authorization: Basic dXNlcjpwYXNz".
constexpr auto kSchemeWords =
    std::to_array<std::string_view>({"basic", "bearer", "digest", "negotiate", "ntlm", "token"});

/// The quote that `text` begins with. It is an escaped one in JSON that stands inside a string.
std::string_view leading_quote(std::string_view text) {
    for (const std::string_view quote : {"\"", "'", "\\\""}) {
        if (text.starts_with(quote)) return quote;
    }
    return {};
}

/// A value that is cut off runs to the end of the text, here and in `bracketed_size`.
std::size_t quoted_size(std::string_view text, std::string_view quote) {
    for (std::size_t i = quote.size(); i < text.size(); i += text[i] == '\\' ? 2 : 1) {
        if (text.substr(i).starts_with(quote)) return i + quote.size();
    }
    return text.size();
}

std::size_t bracketed_size(std::string_view text) {
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') {
            i += quoted_size(text.substr(i), "\"") - 1;
        } else if (text[i] == '[' || text[i] == '{') {
            ++depth;
        } else if ((text[i] == ']' || text[i] == '}') && --depth == 0) {
            return i + 1;
        }
    }
    return text.size();
}

std::size_t value_size(std::string_view text) {
    if (const std::string_view quote = leading_quote(text); !quote.empty()) return quoted_size(text, quote);
    if (text.starts_with('[') || text.starts_with('{')) return bracketed_size(text);
    return std::min(text.find_first_of(" \t\r\n\"\\,;]}"), text.size());
}

/// The text after the scheme words and the blanks after them, if `value` begins with one.
std::optional<std::string_view> after_scheme_words(std::string_view value) {
    bool found = false;
    for (std::size_t size; (size = value.find_first_of(kBlanks)) != value.npos;) {
        if (!is_one_of(ascii_lower(value.substr(0, size)), kSchemeWords)) break;
        value = skip_any(value.substr(size), kBlanks);
        found = true;
    }
    return found ? std::optional(value) : std::nullopt;
}

bool is_literal(std::string_view word) {
    return word == "true" || word == "false" || word == "null";
}

/// The text from a member's value on, if `after_name` follows the name of a member.
std::optional<std::string_view> member_value(std::string_view after_name) {
    const std::string_view name_quote = leading_quote(after_name);
    const std::string_view rest = skip_any(after_name.substr(name_quote.size()), kBlanks);
    if (!rest.starts_with(':') && !rest.starts_with('=')) return std::nullopt;
    const std::string_view value = skip_any(rest.substr(1), kBlanks);
    if (value.starts_with(kRedacted) || is_literal(value.substr(0, value_size(value)))) return std::nullopt;
    if (!leading_quote(value).empty()) return value;
    // "token=x" is a parameter, whose value ends elsewhere.
    if (rest.starts_with('=')) return std::nullopt;
    if (!name_quote.empty()) return value;
    if (const auto credential = after_scheme_words(value)) {
        return credential->starts_with(kRedacted) ? std::nullopt : credential;
    }
    // With no quote on either side it may be a sentence, such as "invalid token: expired".
    const std::string_view word = value.substr(0, value_size(value));
    if (word.find_first_of("0123456789-_") == word.npos) return std::nullopt;
    return value;
}

/// The span of the value that `value` begins with, which stands at `at`: inside its quotes, if it has any.
SecretSpan value_span(std::size_t at, std::string_view value) {
    const std::size_t size = value_size(value);
    const std::string_view quote = leading_quote(value);
    if (quote.empty()) return {at, at + size};
    const bool is_closed = size >= 2 * quote.size() && value.substr(0, size).ends_with(quote);
    return {at + quote.size(), at + size - (is_closed ? quote.size() : 0), is_closed ? "" : quote};
}

}  // namespace

void find_secret_members(std::string_view text, std::vector<SecretSpan>& spans) {
    const std::string lowered = ascii_lower(text);
    for (const std::string_view ending : kNameEndings) {
        for (std::size_t at = 0; (at = lowered.find(ending, at)) != lowered.npos;) {
            at += ending.size();
            if (const auto value = member_value(text.substr(at))) {
                spans.push_back(value_span(text.size() - value->size(), *value));
            }
        }
    }
}

}  // namespace tarvel
