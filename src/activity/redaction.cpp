#include "activity/redaction.h"

#include <algorithm>
#include <array>

#include "base/json.h"
#include "base/text.h"
#include "base/unicode.h"

namespace tarvel {
namespace {

constexpr std::size_t kMinSecretSize = 4;
constexpr std::string_view kQuotes = "\"'";
constexpr std::string_view kBearerStops = "\"'),;";
constexpr std::string_view kParameterStops = "\"&'),;";
constexpr std::string_view kUrlStops = "\"'),]";

struct SecretMarker {
    std::string_view text;
    std::string_view stops;
};

constexpr auto kSecretMarkers = std::to_array<SecretMarker>({
    {"authorization: bearer ", kBearerStops},
    {"bearer ", kBearerStops},
    {"access_token=", kParameterStops},
    {"refresh_token=", kParameterStops},
    {"api_key=", kParameterStops},
    {"token=", kParameterStops},
});

constexpr auto kContentKeys = std::to_array<std::string_view>(
    {"input", "prompt", "output", "content", "response", "messages", "tool_calls", "response_body"});

/// The bytes before the first white space or one of `stops`.
std::size_t word_size(std::string_view text, std::string_view stops) {
    std::size_t size = 0;
    while (size < text.size() && !stops.contains(text[size])) {
        const Character next = first_character(text.substr(size));
        if (is_white_space(next.code_point)) break;
        size += next.size;
    }
    return size;
}

/// The bytes of the value that `text` begins with, its quotes included.
std::size_t secret_size(std::string_view text, std::string_view stops) {
    if (text.starts_with(kRedacted)) return kRedacted.size();
    // The escaped quote is how one arrives inside a server's JSON answer.
    for (const std::string_view quote : {"\"", "'", "\\\""}) {
        if (!text.starts_with(quote)) continue;
        const std::size_t closing = text.find(quote, quote.size());
        return closing == text.npos ? text.size() : closing + quote.size();
    }
    return word_size(text, stops);
}

/// Finds the markers in one pass, so that a marker inside the value of another one still counts.
class MarkerScan {
public:
    struct Found {
        std::size_t at;
        const SecretMarker* marker;
    };

    explicit MarkerScan(std::string_view lowered) : lowered_(lowered) {
        for (std::size_t index = 0; index < kSecretMarkers.size(); ++index)
            next_[index] = lowered_.find(kSecretMarkers[index].text);
    }

    /// The first marker that begins at `from` or after it.
    std::optional<Found> next(std::size_t from) {
        std::optional<Found> first;
        for (std::size_t index = 0; index < kSecretMarkers.size(); ++index) {
            std::size_t& at = next_[index];
            if (at != lowered_.npos && at < from) at = lowered_.find(kSecretMarkers[index].text, from);
            if (at != lowered_.npos && (!first || at < first->at)) first = Found{at, &kSecretMarkers[index]};
        }
        return first;
    }

private:
    std::string_view lowered_;
    std::array<std::size_t, kSecretMarkers.size()> next_;
};

std::size_t find_web_address(std::string_view lowered, std::size_t from) {
    for (; (from = lowered.find("http", from)) != lowered.npos; ++from) {
        const std::string_view rest = lowered.substr(from);
        if (rest.starts_with("http://") || rest.starts_with("https://")) break;
    }
    return from;
}

std::string_view without_quotes(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kQuotes);
    if (first == text.npos) return {};
    return text.substr(first, text.find_last_not_of(kQuotes) + 1 - first);
}

bool is_plain_host(std::string_view host) {
    return !host.empty() && std::ranges::all_of(host, [](char c) {
        return is_ascii_alphanumeric(c) || std::string_view("-.:[]").contains(c);
    });
}

}  // namespace

std::string redact_marked_values(std::string_view text) {
    const std::string lowered = ascii_lower(text);
    MarkerScan scan(lowered);
    std::string result;
    std::size_t done = 0;
    for (auto found = scan.next(done); found; found = scan.next(done)) {
        const std::size_t value = found->at + found->marker->text.size();
        // "Bearer Bearer x" hides "x", and "Bearer access_token='x'" does too.
        const auto inner = scan.next(value);
        const std::size_t end =
            std::min(value + secret_size(text.substr(value), found->marker->stops), inner ? inner->at : text.size());
        result.append(text.substr(done, value - done));
        if (!inner || inner->at > value) result.append(kRedacted);
        done = end;
    }
    return result.append(text.substr(done));
}

std::string redact_urls(std::string_view text) {
    const std::string lowered = ascii_lower(text);
    std::string result;
    std::size_t done = 0;
    for (std::size_t found; (found = find_web_address(lowered, done)) != lowered.npos;) {
        const std::string_view url = text.substr(found, word_size(text.substr(found), kUrlStops));
        result.append(text.substr(done, found - done)).append(sanitize_url(url).value_or("<redacted-url>"));
        done = found + url.size();
    }
    return result.append(text.substr(done));
}

std::string redact_known_secret(std::string_view text, std::string_view secret) {
    return secret.size() < kMinSecretSize ? std::string(text) : replace_all(text, secret, kRedacted);
}

std::string redact_text(std::string_view text) {
    std::string line(text);
    std::ranges::replace_if(line, [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return std::string(first_characters(redact_urls(redact_marked_values(line)), kMaxRedactedCharacters));
}

void redact_json(Json& value) {
    if (value.is_string()) {
        value = redact_text(value.get_ref<const std::string&>());
    } else if (value.is_array()) {
        for (Json& element : value) redact_json(element);
    } else if (value.is_object()) {
        for (auto& [name, member] : value.get_ref<Json::object_t&>()) {
            if (is_one_of(ascii_lower(name), kContentKeys)) {
                member = "<omitted>";
            } else {
                redact_json(member);
            }
        }
    }
}

std::optional<std::string> sanitize_url(std::string_view text) {
    constexpr std::string_view kSeparator = "://";
    const std::string_view url = without_quotes(trim(text));
    const std::size_t separator = url.find(kSeparator);
    if (separator == url.npos) return std::nullopt;

    const std::string_view rest = url.substr(separator + kSeparator.size());
    const std::string_view authority = rest.substr(0, rest.find('/'));
    const std::string_view host = trim(authority.substr(authority.rfind('@') + 1));
    if (!is_plain_host(host)) return std::nullopt;

    const std::string_view path = rest.substr(authority.size());
    return fmt::format("{}://{}{}", url.substr(0, separator), host, path.substr(0, path.find_first_of("?#")));
}

std::string truncate_chars(std::string_view text, std::size_t limit) {
    const std::string_view kept = first_characters(text, limit);
    return kept.size() == text.size() ? std::string(text) : fmt::format("{}…(截断)", kept);
}

}  // namespace tarvel
