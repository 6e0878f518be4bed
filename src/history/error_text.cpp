#include "history/error_text.h"

#include <algorithm>

#include "base/text.h"
#include "base/unicode.h"

namespace tarvel {
namespace {

constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kPunctuation = R"(!"#$%&'()*+,-./:;<=>?@[\]^_`{|}~)";
constexpr std::string_view kClosingBrackets = ")]}";
constexpr std::size_t kMaxRequestIdSize = 128;

std::string_view leading_digits(std::string_view text) {
    return text.substr(0, text.find_first_not_of(kDigits));
}

std::optional<std::uint16_t> as_status(std::string_view digits) {
    const auto status = parse_integer<std::uint16_t>(digits);
    return status >= 100 && status <= 599 ? status : std::nullopt;
}

std::optional<std::uint16_t> status_after(std::string_view text, std::string_view marker) {
    for (std::size_t at = 0; (at = text.find(marker, at)) != text.npos;) {
        at = text.find_first_of(kDigits, at + marker.size());
        if (at == text.npos) break;
        if (const auto status = as_status(leading_digits(text.substr(at)))) return status;
    }
    return std::nullopt;
}

std::optional<std::uint16_t> leading_status(std::string_view text) {
    text = trim_start(text);
    for (const std::string_view prefix : {"error:", "error ", "http error:", "status:"}) {
        if (!text.starts_with(prefix)) continue;
        text = trim_start(text.substr(prefix.size()));
        break;
    }
    const std::string_view digits = leading_digits(text);
    return digits.size() == 3 ? as_status(digits) : std::nullopt;
}

bool starts_with_white_space(std::string_view text) {
    return !text.empty() && is_white_space(first_character(text).code_point);
}

bool ends_inside_word(std::string_view text) {
    if (text.empty()) return false;
    std::size_t start = text.size() - 1;
    while (start > 0 && is_continuation_byte(text[start])) --start;
    const char32_t last = first_character(text.substr(start)).code_point;
    return last == '_' || is_letter_or_digit(last);
}

/// Whether `rest` ends a count, unlike the rest of "2x", "1.5" or "2-3".
bool ends_count(std::string_view rest) {
    const std::string_view next = skip_any(rest, kBlanks);
    if (next.empty() || kClosingBrackets.contains(next.front())) return true;
    if (!kPunctuation.contains(next.front())) return starts_with_white_space(rest);

    const std::string_view after = next.substr(1);
    if (!after.empty() && !starts_with_white_space(after) && !kClosingBrackets.contains(after.front())) return false;
    if (std::string_view("!;?").contains(next.front())) return true;
    return std::string_view(",.:").contains(next.front()) && leading_digits(skip_any(after, kBlanks)).empty();
}

/// Takes the digits off the start of `text`. Zero when they are no count.
std::uint32_t take_count(std::string_view& text) {
    const std::string_view digits = leading_digits(text);
    text.remove_prefix(digits.size());
    return parse_integer<std::uint32_t>(digits).value_or(0);
}

std::optional<std::uint32_t> attempt_in(std::string_view after_marker) {
    std::string_view rest = skip_any(after_marker, "\t #:=");
    if (rest.size() == after_marker.size()) return std::nullopt;
    const std::uint32_t attempt = take_count(rest);
    if (const auto maximum = strip_prefix(skip_any(rest, kBlanks), "/")) {
        rest = skip_any(*maximum, kBlanks);
        if (take_count(rest) < attempt) return std::nullopt;
    }
    return attempt > 0 && ends_count(rest) ? std::optional(attempt) : std::nullopt;
}

bool is_request_id_character(char c) {
    return is_ascii_alphanumeric(c) || std::string_view("-.:_").contains(c);
}

}  // namespace

std::optional<std::uint16_t> http_status_from_text(std::string_view text) {
    const std::string lowered = ascii_lower(text);
    for (const std::string_view marker : {"http status", "status_code", "status code", "http/", "unexpected status"}) {
        if (const auto status = status_after(lowered, marker)) return status;
    }
    return leading_status(lowered);
}

std::optional<std::uint32_t> retry_attempt_from_text(std::string_view text) {
    const std::string lowered = ascii_lower(text);
    const std::string_view view = lowered;
    for (const std::string_view marker : {"retry", "attempt"}) {
        for (std::size_t at = 0; (at = view.find(marker, at)) != view.npos; at += marker.size()) {
            if (ends_inside_word(view.substr(0, at))) continue;
            if (const auto attempt = attempt_in(view.substr(at + marker.size()))) return attempt;
        }
    }
    return std::nullopt;
}

std::optional<std::string> request_id_from_text(std::string_view text) {
    const std::string lowered = ascii_lower(text);
    for (const std::string_view marker : {"request id:", "request_id:", "request_id=", R"("request_id":)",
                                          "response id:", "response_id:", R"("response_id":)"}) {
        const std::size_t at = lowered.find(marker);
        if (at == lowered.npos) continue;
        const std::string_view rest = skip_any(text.substr(at + marker.size()), " \"'").substr(0, kMaxRequestIdSize);
        std::string id(rest.begin(), std::ranges::find_if_not(rest, is_request_id_character));
        if (!id.empty()) return id;
    }
    return std::nullopt;
}

bool is_request_id(std::string_view text) {
    return !text.empty() && text.size() <= kMaxRequestIdSize && std::ranges::all_of(text, is_request_id_character);
}

}  // namespace tarvel
