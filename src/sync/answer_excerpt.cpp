#include "sync/answer_excerpt.h"

#include <algorithm>

#include "activity/redaction.h"
#include "base/unicode.h"
#include "diagnostics/secrets.h"

namespace tarvel {
namespace {

constexpr std::size_t kExcerptBytes = 200;

}  // namespace

std::string answer_excerpt(std::string_view body) {
    const std::string masked = redact_marked_values(redact_token_members(body));
    std::size_t end = std::min(masked.size(), kExcerptBytes);
    while (end > 0 && is_continuation_byte(masked[end])) --end;
    return masked.substr(0, end);
}

}  // namespace tarvel
