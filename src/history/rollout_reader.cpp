#include "history/rollout_reader.h"

#include <algorithm>

namespace tarvel {

std::optional<RolloutReader> RolloutReader::open(const Path& rollout) {
    auto lines = LineReader::open(rollout);
    if (!lines) return std::nullopt;
    return RolloutReader(*std::move(lines));
}

std::optional<RolloutLine> RolloutReader::next(std::initializer_list<LineKind> wanted) {
    const auto is_wanted = [&](LineKind kind) { return std::ranges::count(wanted, kind) > 0; };
    while (const auto text = lines_.next()) {
        if (const auto kind = peek_kind(*text); kind && !is_wanted(*kind)) continue;
        const JsonView line = parse(*text);
        const LineKind kind = kind_of(line);
        if (is_wanted(kind)) return RolloutLine{kind, line["timestamp"].text(), line["payload"]};
    }
    return std::nullopt;
}

std::optional<std::string_view> RolloutReader::next_timestamp() {
    while (const auto text = lines_.next()) {
        const auto timestamp = parse(*text)["timestamp"].text();
        if (timestamp && !timestamp->empty()) return timestamp;
    }
    return std::nullopt;
}

void RolloutReader::skip_line_at(std::uint64_t offset) {
    lines_.seek(offset);
    std::ignore = lines_.next();
}

JsonView RolloutReader::parse(std::string_view text) {
    const JsonView line = parser_.parse(text);
    return line.exists() || !repairs_utf8_ ? line : parser_.parse(lossy_utf8(text));
}

}  // namespace tarvel
