#include "base/diagnostic.h"

#include <algorithm>
#include <cstdio>

#include "base/redaction.h"

namespace tarvel {

std::string diagnostic_line(std::string_view text) {
    std::string line = fmt::format("[tarvel] {}", redact_secrets(text));
    std::ranges::replace_if(line, [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return line + '\n';
}

void diagnostic(std::string_view text) {
    const std::string line = diagnostic_line(text);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace tarvel
