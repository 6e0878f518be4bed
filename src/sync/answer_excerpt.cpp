#include "sync/answer_excerpt.h"

#include <algorithm>

#include "base/redaction.h"
#include "base/unicode.h"

namespace tarvel {
namespace {

constexpr std::size_t kExcerptBytes = 200;

}  // namespace

std::string answer_excerpt(std::string_view body) {
    const std::string masked = redact_secrets(body);
    std::size_t end = std::min(masked.size(), kExcerptBytes);
    while (end > 0 && is_continuation_byte(masked[end])) --end;
    return masked.substr(0, end);
}

}  // namespace tarvel
