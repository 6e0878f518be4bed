#include "base/diagnostic.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace tarvel {

void diagnostic(std::string_view text) {
    std::string line = fmt::format("[tarvel] {}", text);
    std::ranges::replace_if(line, [](char c) { return c == '\n' || c == '\r'; }, ' ');
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace tarvel
