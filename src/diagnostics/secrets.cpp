#include "diagnostics/secrets.h"

#include <algorithm>
#include <optional>

#include "activity/redaction.h"
#include "base/text.h"
#include "platform/environment.h"

namespace tarvel {
namespace {

constexpr std::string_view kJsonBlanks = " \t\r\n";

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
    return std::min(text.find_first_of(" \t\r\n\"\\,]}"), text.size());
}

/// The text from a member's value on, if `after_name` follows the name of a member.
std::optional<std::string_view> member_value(std::string_view after_name) {
    const std::string_view name_quote = leading_quote(after_name);
    const auto after_colon = strip_prefix(skip_any(after_name.substr(name_quote.size()), kJsonBlanks), ":");
    if (!after_colon) return std::nullopt;
    const std::string_view value = skip_any(*after_colon, kJsonBlanks);
    // With no quote on either side it may be a sentence, such as "invalid token: expired".
    const bool is_prose = name_quote.empty() && leading_quote(value).empty() &&
                          value.substr(0, value_size(value)).find_first_of("0123456789-_") == value.npos;
    if (is_prose) return std::nullopt;
    return value;
}

std::string without_members(std::string_view text, std::string_view name_ending) {
    const std::string lowered = ascii_lower(text);
    std::string result;
    std::size_t done = 0;
    for (std::size_t at = 0; (at = lowered.find(name_ending, std::max(at, done))) != lowered.npos;) {
        at += name_ending.size();
        const auto value = member_value(text.substr(at));
        if (!value) continue;
        const std::size_t value_at = text.size() - value->size();
        const std::string_view quote = leading_quote(*value);
        result.append(text.substr(done, value_at - done)).append(quote).append(kRedacted).append(quote);
        done = value_at + value_size(*value);
    }
    return result.append(text.substr(done));
}

}  // namespace

std::string redact_url_credentials(std::string_view address) {
    const std::size_t at = address.rfind('@');
    if (at == address.npos) return std::string(address);
    const std::size_t separator = address.substr(0, at).find("://");
    const std::size_t kept = separator == address.npos ? 0 : separator + 3;
    return fmt::format("{}***{}", address.substr(0, kept), address.substr(at));
}

std::string redact_proxy_credentials(std::string_view text) {
    std::string redacted(text);
    for (const auto* name : {"HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "http_proxy", "https_proxy", "all_proxy"}) {
        if (const auto value = env_var(name)) redacted = replace_all(redacted, *value, redact_url_credentials(*value));
    }
    return redacted;
}

std::string redact_token_members(std::string_view text) {
    return without_members(without_members(text, "token"), "api_key");
}

std::string Secrets::hide(std::string_view text) const {
    std::string hidden = redact_proxy_credentials(text);
    for (const std::string& token : tokens) hidden = redact_known_secret(hidden, token);
    return hidden;
}

std::string Secrets::quote(std::string_view answer) const {
    return redact_urls(redact_marked_values(redact_token_members(hide(answer))));
}

std::string Secrets::quote(std::string_view answer, std::size_t limit) const {
    return truncate_chars(quote(answer), limit);
}

}  // namespace tarvel
