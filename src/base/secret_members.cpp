#include "base/secret_members.h"

#include <algorithm>
#include <array>
#include <optional>

#include "base/redaction.h"
#include "base/text.h"
#include "base/unicode.h"

namespace tarvel {
namespace {

/// How the names of secret members end, so that "access_token" and "client_secret" count too.
constexpr auto kNameEndings = std::to_array<std::string_view>(
    {"token", "password", "passwd", "secret", "authorization", "credential", "credentials", "cookie", "key"});

/// A name that ends in "key" names a secret after one of these, with "_", "-" or nothing between: "x-api-key",
/// "privateKey", "AWS_SECRET_ACCESS_KEY", "Ocp-Apim-Subscription-Key".
constexpr auto kSecretKeys = std::to_array<std::string_view>(
    {"api", "session", "private", "secret_access", "secret-access", "secretaccess", "subscription"});

/// A word before the value that names how it is to be read, as in "Authorization: Basic dXNlcjpwYXNz".
constexpr auto kSchemeWords =
    std::to_array<std::string_view>({"basic", "bearer", "digest", "negotiate", "ntlm", "token"});

constexpr auto kEscapedBlanks = std::to_array<std::string_view>({"\\t", "\\n", "\\r", "%20"});

std::string_view skip_blanks(std::string_view text) {
    return text.substr(blanks_size(text));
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

/// `stops` end a value that has neither quotes nor brackets.
std::size_t value_size(std::string_view text, std::string_view stops) {
    if (const std::string_view quote = leading_quote(text); !quote.empty()) return quoted_size(text, quote);
    if (text.starts_with('[') || text.starts_with('{')) return bracketed_size(text);
    return std::min(text.find_first_of(stops), text.size());
}

/// The bytes of the word that `text` begins with, up to the first blanks.
std::size_t size_before_blanks(std::string_view text) {
    std::size_t size = 0;
    while (size < text.size() && blanks_size(text.substr(size)) == 0) ++size;
    return size;
}

/// The text after the scheme words and the blanks after them, if `value` begins with one.
std::optional<std::string_view> after_scheme_words(std::string_view value) {
    bool found = false;
    for (std::size_t size; (size = size_before_blanks(value)) < value.size();) {
        if (!is_one_of(ascii_lower(value.substr(0, size)), kSchemeWords)) break;
        value = skip_blanks(value.substr(size));
        found = true;
    }
    return found ? std::optional(value) : std::nullopt;
}

/// Whether the name that ends with `ending` at the end of `lowered` names a secret.
bool ends_a_secret_name(std::string_view lowered, std::string_view ending) {
    if (ending != "key") return true;
    std::string_view kind = lowered.substr(0, lowered.size() - ending.size());
    if (kind.ends_with('_') || kind.ends_with('-')) kind.remove_suffix(1);
    return std::ranges::any_of(kSecretKeys, [&](std::string_view key) { return kind.ends_with(key); });
}

bool is_literal(std::string_view word) {
    return word == "true" || word == "false" || word == "null";
}

/// A value as a header or a setting writes it, without quotes, ends at a blank. In a form it ends at "&" as well.
constexpr std::string_view kWordStops = " \t\r\n\"\\,;]}";
constexpr std::string_view kFormStops = " \t\r\n\"\\,;]}&'";

/// The value, quotes included, if `after_name` follows the name of a member.
std::optional<std::string_view> member_value(std::string_view after_name) {
    const std::string_view name_quote = leading_quote(after_name);
    const std::string_view rest = skip_blanks(after_name.substr(name_quote.size()));
    if (!rest.starts_with(':') && !rest.starts_with('=')) return std::nullopt;
    const bool is_parameter = rest.starts_with('=');
    const std::string_view value = skip_blanks(rest.substr(1));
    const auto cut = [&](std::string_view from) { return from.substr(0, value_size(from, kWordStops)); };
    if (value.starts_with(kRedacted) || is_literal(cut(value))) return std::nullopt;
    // A form's or a setting's value is a value, whatever it reads like.
    if (!leading_quote(value).empty() || !name_quote.empty()) return cut(value);
    if (is_parameter) return value.substr(0, std::min(value_size(value, kFormStops), size_before_blanks(value)));
    if (const auto credential = after_scheme_words(value)) {
        return credential->starts_with(kRedacted) ? std::nullopt : std::optional(cut(*credential));
    }
    // With no quote on either side it may be a sentence, such as "invalid token: expired".
    const std::string_view word = cut(value);
    if (word.find_first_of("0123456789-_") == word.npos) return std::nullopt;
    return word;
}

/// The span of `value`, which stands at `at`: inside its quotes, if it has any.
SecretSpan value_span(std::size_t at, std::string_view value) {
    const std::string_view quote = leading_quote(value);
    if (quote.empty()) return {at, at + value.size()};
    const bool is_closed = value.size() >= 2 * quote.size() && value.ends_with(quote);
    return {at + quote.size(), at + value.size() - (is_closed ? quote.size() : 0), is_closed ? "" : quote};
}

}  // namespace

std::string without_spans(std::string_view text, std::vector<SecretSpan> spans) {
    std::ranges::sort(spans, {}, &SecretSpan::begin);
    std::string result;
    std::size_t done = 0;
    for (auto span = spans.begin(); span != spans.end();) {
        SecretSpan joined = *span;
        for (++span; span != spans.end() && span->begin <= joined.end; ++span) {
            if (span->end > joined.end) joined = {joined.begin, span->end, span->closing};
        }
        result.append(text.substr(done, joined.begin - done)).append(kRedacted).append(joined.closing);
        done = joined.end;
    }
    return result.append(text.substr(done));
}

bool names_a_secret(std::string_view name) {
    const std::string lowered = ascii_lower(name);
    return std::ranges::any_of(kNameEndings, [&](std::string_view ending) {
        return lowered.ends_with(ending) && ends_a_secret_name(lowered, ending);
    });
}

std::string_view leading_quote(std::string_view text) {
    if (text.starts_with('\'')) return text.substr(0, 1);
    const std::size_t escapes = text.find_first_not_of('\\');
    return escapes != text.npos && text[escapes] == '"' ? text.substr(0, escapes + 1) : std::string_view();
}

std::size_t quoted_size(std::string_view text, std::string_view quote) {
    for (std::size_t i = quote.size(); i < text.size(); i += text[i] == '\\' ? 2 : 1) {
        if (text.substr(i).starts_with(quote)) return i + quote.size();
    }
    return text.size();
}

std::size_t blanks_size(std::string_view text) {
    std::size_t size = 0;
    while (size < text.size()) {
        const std::string_view rest = text.substr(size);
        const auto escaped = std::ranges::find_if(kEscapedBlanks, [&](auto blank) { return rest.starts_with(blank); });
        if (escaped != kEscapedBlanks.end()) {
            size += escaped->size();
            continue;
        }
        const Character next = first_character(rest);
        if (!is_white_space(next.code_point)) break;
        size += next.size;
    }
    return size;
}

void find_secret_members(std::string_view text, std::string_view lowered, std::vector<SecretSpan>& spans) {
    for (const std::string_view ending : kNameEndings) {
        for (std::size_t at = 0; (at = lowered.find(ending, at)) != lowered.npos;) {
            at += ending.size();
            if (!ends_a_secret_name(lowered.substr(0, at), ending)) continue;
            if (const auto value = member_value(text.substr(at))) {
                spans.push_back(value_span(value->data() - text.data(), *value));
            }
        }
    }
}

}  // namespace tarvel
