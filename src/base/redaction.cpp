#include "base/redaction.h"

#include <algorithm>
#include <array>
#include <vector>

#include "base/json.h"
#include "base/known_secrets.h"
#include "base/secret_members.h"
#include "base/spelled_secrets.h"
#include "base/text.h"
#include "base/unicode.h"

namespace tarvel {
namespace {

constexpr std::size_t kMinSecretSize = 4;
constexpr std::string_view kQuotes = "\"'";
constexpr std::string_view kBearerStops = "\"'),;";
constexpr std::string_view kParameterStops = "\"&'),;";
constexpr std::string_view kUrlStops = "\"'),]";
/// A header's value runs to the end of its line, or of the string of JSON that holds it.
constexpr std::string_view kLineStops = "\r\n\"\\";

struct SecretMarker {
    std::string_view text;
    std::string_view stops;
    /// A word that names how a credential is to be read. Blanks follow it, and a challenge's parameters after it, as
    /// in `Bearer realm="api"`, are no secret.
    bool is_scheme = false;
    /// Whether the value holds blanks, and runs to one of `stops` alone.
    bool is_line = false;
};

constexpr auto kSecretMarkers = std::to_array<SecretMarker>({
    // "invalid bearer token X" names the word before the value.
    {"bearer token", kBearerStops, true},
    {"bearer", kBearerStops, true},
    {"access_token=", kParameterStops},
    {"refresh_token=", kParameterStops},
    {"api_key=", kParameterStops},
    {"token=", kParameterStops},
    {"password=", kParameterStops},
    // "Cookie:" and "Set-Cookie:".
    {"cookie:", kLineStops, false, true},
});

constexpr auto kChallengeParameters =
    std::to_array<std::string_view>({"realm=", "scope=", "error=", "error_description=", "error_uri="});

/// Keys that their issuers begin alike. The body after the prefix has a digit too, which words such as "sk-learn" have
/// not.
struct KeyPrefix {
    std::string_view text;
    std::size_t shortest_body;
};

constexpr auto kKeyPrefixes = std::to_array<KeyPrefix>({
    {"sk-", 16},
    {"ghp_", 20},
    {"gho_", 20},
    {"ghu_", 20},
    {"ghs_", 20},
    {"ghr_", 20},
    {"github_pat_", 20},
    {"glpat-", 20},
    {"xoxb-", 10},
    {"xoxp-", 10},
    {"xoxa-", 10},
    {"xoxs-", 10},
    {"AKIA", 16},
    {"ASIA", 16},
    {"AIza", 30},
});

constexpr std::string_view kPrivateKeyBegin = "-----begin ";
constexpr std::string_view kPrivateKeyLabelEnd = "private key-----";
constexpr std::string_view kPrivateKeyEnd = "-----end ";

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

/// The bytes of the value after `marker` that `text` begins with, its quotes included.
std::size_t secret_size(std::string_view text, const SecretMarker& marker) {
    if (text.starts_with(kRedacted)) return kRedacted.size();
    if (const std::string_view quote = leading_quote(text); !quote.empty()) return quoted_size(text, quote);
    if (marker.is_line) return std::min(text.find_first_of(marker.stops), text.size());
    return word_size(text, marker.stops);
}

/// Where the value after the marker at `at` begins, past the blanks before it, or npos when the marker is a word that
/// blanks must follow and do not.
std::size_t value_start(std::string_view lowered, std::size_t at, const SecretMarker& marker) {
    const std::size_t after = at + marker.text.size();
    const std::size_t blanks = blanks_size(lowered.substr(after));
    if (marker.is_scheme && blanks == 0) return lowered.npos;
    return marker.is_scheme || marker.is_line ? after + blanks : after;
}

/// Finds the markers in one pass, so that a marker inside the value of another one still counts.
class MarkerScan {
public:
    struct Found {
        std::size_t at;
        std::size_t value;
        const SecretMarker* marker;
    };

    explicit MarkerScan(std::string_view lowered) : lowered_(lowered) {
        for (std::size_t index = 0; index < kSecretMarkers.size(); ++index) next_[index] = find(index, 0);
    }

    /// The first marker that begins at `from` or after it.
    std::optional<Found> next(std::size_t from) {
        std::optional<Found> first;
        for (std::size_t index = 0; index < kSecretMarkers.size(); ++index) {
            std::size_t& at = next_[index];
            if (at != lowered_.npos && at < from) at = find(index, from);
            if (at != lowered_.npos && (!first || at < first->at)) {
                first = Found{at, value_start(lowered_, at, kSecretMarkers[index]), &kSecretMarkers[index]};
            }
        }
        return first;
    }

private:
    std::size_t find(std::size_t index, std::size_t from) const {
        const SecretMarker& marker = kSecretMarkers[index];
        std::size_t at = lowered_.find(marker.text, from);
        while (at != lowered_.npos && value_start(lowered_, at, marker) == lowered_.npos) {
            at = lowered_.find(marker.text, at + 1);
        }
        return at;
    }

    std::string_view lowered_;
    std::array<std::size_t, kSecretMarkers.size()> next_;
};

bool is_base64url(char c) {
    return is_ascii_alphanumeric(c) || c == '-' || c == '_';
}

std::size_t base64url_size(std::string_view text) {
    return std::ranges::find_if_not(text, is_base64url) - text.begin();
}

/// The bytes of the JWT that `text` begins with, or 0: three parts joined by dots, of which only the signature may be
/// empty.
std::size_t jwt_size(std::string_view text) {
    if (!text.starts_with("eyJ")) return 0;
    std::size_t size = 0;
    for (int part = 0; part < 3; ++part) {
        const std::size_t run = base64url_size(text.substr(size));
        if (part == 2) return size + run;
        size += run;
        if (run == 0 || size == text.size() || text[size] != '.') return 0;
        ++size;
    }
    return 0;
}

/// The bytes of the key that `text` begins with, or 0, as in "sk-proj-…", "ghp_…" and "AKIA…".
std::size_t key_size(std::string_view text, const KeyPrefix& prefix) {
    const std::string_view rest = text.substr(prefix.text.size());
    const std::string_view body = rest.substr(0, base64url_size(rest));
    const bool is_key = body.size() >= prefix.shortest_body && std::ranges::any_of(body, is_ascii_digit);
    return is_key ? prefix.text.size() + body.size() : 0;
}

/// Adds the spans of the tokens that begin with `prefix` where a word begins, and that `size_of` measures. The dot
/// keeps the second part of a JWT from counting as one of its own.
void find_tokens(std::string_view text, std::string_view prefix, auto size_of, std::vector<SecretSpan>& spans) {
    for (std::size_t at = 0; (at = text.find(prefix, at)) != text.npos; at += prefix.size()) {
        if (at > 0 && (is_base64url(text[at - 1]) || text[at - 1] == '.')) continue;
        if (const std::size_t size = size_of(text.substr(at)); size > 0) spans.push_back({at, at + size});
    }
}

void find_keys(std::string_view text, std::vector<SecretSpan>& spans) {
    find_tokens(text, "eyJ", jwt_size, spans);
    for (const KeyPrefix& prefix : kKeyPrefixes) {
        find_tokens(text, prefix.text, [&](std::string_view key) { return key_size(key, prefix); }, spans);
    }
}

/// Adds the spans of the bodies of private keys, between their "-----BEGIN … PRIVATE KEY-----" and "-----END" lines,
/// or to the end of a text that cuts one off.
void find_private_keys(std::string_view lowered, std::vector<SecretSpan>& spans) {
    for (std::size_t at = 0; (at = lowered.find(kPrivateKeyBegin, at)) != lowered.npos;) {
        const std::size_t label_end = lowered.find(kPrivateKeyLabelEnd, at);
        const std::size_t line_end = lowered.find_first_of("\r\n\\", at);
        at += kPrivateKeyBegin.size();
        if (label_end == lowered.npos || label_end > line_end) continue;
        const std::size_t body = label_end + kPrivateKeyLabelEnd.size();
        // A body that is cut off ends where the string that quotes it does.
        const std::size_t end =
            std::min({lowered.find(kPrivateKeyEnd, body), lowered.find_first_of(kQuotes, body), lowered.size()});
        spans.push_back({body, end});
        at = end;
    }
}

bool is_ascii_letter(char c) {
    return is_ascii_alphanumeric(c) && !is_ascii_digit(c);
}

bool is_scheme_character(char c) {
    return is_ascii_alphanumeric(c) || c == '+' || c == '-' || c == '.';
}

/// Where the scheme of the URL whose "://" stands at `separator` begins, or npos when none does. A scheme begins with a
/// letter.
std::size_t scheme_start(std::string_view text, std::size_t separator) {
    std::size_t start = separator;
    while (start > 0 && is_scheme_character(text[start - 1])) --start;
    while (start < separator && !is_ascii_letter(text[start])) ++start;
    return start == separator ? text.npos : start;
}

/// Scheme, host and path, whatever the host: "file:///C:/x" has none, and a Git remote may name one of any shape.
std::string without_credentials(std::string_view url) {
    const std::size_t rest_at = url.find("://") + 3;
    const std::string_view rest = url.substr(rest_at);
    const std::string_view authority = rest.substr(0, rest.find('/'));
    const std::string_view kept = rest.substr(authority.rfind('@') + 1);
    return fmt::format("{}{}", url.substr(0, rest_at), kept.substr(0, kept.find_first_of("?#")));
}

std::string reduced_url(std::string_view url) {
    const std::string scheme = ascii_lower(url.substr(0, url.find("://")));
    if (scheme == "http" || scheme == "https") return sanitize_url(url).value_or("<redacted-url>");
    return without_credentials(url);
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

bool is_challenge(std::string_view lowered_value) {
    return std::ranges::any_of(kChallengeParameters, [&](auto name) { return lowered_value.starts_with(name); });
}

void find_marked_values(std::string_view text, std::string_view lowered, std::vector<SecretSpan>& spans) {
    MarkerScan scan(lowered);
    for (auto found = scan.next(0); found;) {
        const std::size_t value = found->value;
        if (found->marker->is_scheme && is_challenge(lowered.substr(value))) {
            found = scan.next(value);
            continue;
        }
        // "Bearer Bearer x" hides "x", and "Bearer access_token='x'" does too.
        const auto inner = scan.next(value);
        const std::size_t end =
            std::min(value + secret_size(text.substr(value), *found->marker), inner ? inner->at : text.size());
        if (!inner || inner->at > value) spans.push_back({value, end});
        found = scan.next(end);
    }
}

std::string redact_urls(std::string_view text) {
    std::string result;
    std::size_t done = 0;
    for (std::size_t separator = 0; (separator = text.find("://", separator)) != text.npos; separator += 3) {
        const std::size_t start = scheme_start(text, separator);
        if (start == text.npos || start < done) continue;
        const std::string_view url = text.substr(start, word_size(text.substr(start), kUrlStops));
        result.append(text.substr(done, start - done)).append(reduced_url(url));
        done = start + url.size();
    }
    return result.append(text.substr(done));
}

}  // namespace

std::string redact_secrets(std::string_view text) {
    const std::string masked = without_known_secrets(text);
    // Each form is then looked for in that one text, so that hiding one cannot hide the marker of another.
    const std::string lowered = ascii_lower(masked);
    std::vector<SecretSpan> spans;
    find_marked_values(masked, lowered, spans);
    find_secret_members(masked, lowered, spans);
    find_keys(masked, spans);
    find_private_keys(lowered, spans);
    return redact_urls(without_spans(masked, std::move(spans)));
}

std::string redact_known_secret(std::string_view text, std::string_view secret) {
    if (secret.size() < kMinSecretSize) return std::string(text);
    const SoughtSecret sought[] = {sought_secret(std::string(secret))};
    return without_spelled_secrets(text, sought);
}

std::string redact_text(std::string_view text) {
    // Redacted while it still has its lines, since a header's value ends with its line.
    std::string line = redact_secrets(text);
    std::ranges::replace_if(line, [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return std::string(first_characters(line, kMaxRedactedCharacters));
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

std::string redact_url_credentials(std::string_view address) {
    const std::size_t at = address.rfind('@');
    const std::string_view kept = address.substr(0, address.find_first_of("?#", at == address.npos ? 0 : at));
    if (at == address.npos) return std::string(kept);
    const std::size_t separator = kept.substr(0, at).find("://");
    const std::size_t scheme = separator == kept.npos ? 0 : separator + 3;
    return fmt::format("{}***{}", kept.substr(0, scheme), kept.substr(at));
}

std::string truncate_chars(std::string_view text, std::size_t limit) {
    const std::string_view kept = first_characters(text, limit);
    return kept.size() == text.size() ? std::string(text) : fmt::format("{}…(截断)", kept);
}

}  // namespace tarvel
