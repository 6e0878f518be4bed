#include "sync/answer_excerpt.h"

#include "activity/redaction.h"
#include "base/text.h"
#include "base/unicode.h"

namespace tarvel {
namespace {

constexpr std::size_t kExcerptBytes = 200;
constexpr std::string_view kTokenName = "token";

/// What may stand between a name and its value, also in JSON that was encoded twice.
constexpr std::string_view kSeparators = "\"'\\:= \t\r\n";

/// A masked value runs to the next double quote: better too much than a part of the token.
std::string with_tokens_masked(std::string_view text) {
    const std::string lower = ascii_lower(text);
    std::string masked;
    std::size_t copied = 0;
    for (auto name = lower.find(kTokenName); name != lower.npos; name = lower.find(kTokenName, copied)) {
        const std::size_t name_end = name + kTokenName.size();
        const std::size_t value = std::min(text.find_first_not_of(kSeparators, name_end), text.size());
        const bool is_assigned = text.substr(name_end, value - name_end).find_first_of(":=") != text.npos;
        masked.append(text.substr(copied, value - copied)).append(is_assigned ? kRedacted : "");
        copied = is_assigned ? std::min(text.find('"', value), text.size()) : value;
    }
    return masked.append(text.substr(copied));
}

}  // namespace

std::string answer_excerpt(std::string_view body) {
    const std::string masked = with_tokens_masked(body);
    std::size_t end = std::min(masked.size(), kExcerptBytes);
    while (end > 0 && is_continuation_byte(masked[end])) --end;
    return masked.substr(0, end);
}

}  // namespace tarvel
