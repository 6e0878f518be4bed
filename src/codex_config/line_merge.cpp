#include "codex_config/line_merge.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <span>

#include "base/text.h"

namespace tarvel {
namespace {

using Source = MergedLine::Source;
using Lines = std::span<const TomlLine>;

/// For each line of one text, the line of the other that it was matched with.
using Matches = std::vector<std::optional<std::size_t>>;

/// Beyond this many pairs of lines in the middle of two texts, the middle counts as all changed. Below it, no common
/// run is longer than 4096 lines, which 16 bits count.
constexpr std::size_t kMaxComparisons = std::size_t{1} << 24;

}  // namespace

std::string same_form(const TomlLine& line) {
    return replace_all(line.text, "\r\n", "\n");
}

bool same_line(const TomlLine& a, const TomlLine& b) {
    return a.table == b.table && same_form(a) == same_form(b);
}

namespace {

bool same_lines(Lines a, Lines b) {
    return std::ranges::equal(a, b, [](const auto& x, const auto& y) { return same_form(x) == same_form(y); });
}

/// A longest common subsequence, after the lines that both texts begin and end with.
Matches match_lines(Lines a, Lines b) {
    Matches matches(a.size());
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && same_form(a[head]) == same_form(b[head])) {
        matches[head] = head;
        ++head;
    }
    std::size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head &&
           same_form(a[a.size() - 1 - tail]) == same_form(b[b.size() - 1 - tail])) {
        matches[a.size() - 1 - tail] = b.size() - 1 - tail;
        ++tail;
    }
    const std::size_t rows = a.size() - head - tail;
    const std::size_t columns = b.size() - head - tail;
    if (rows == 0 || columns == 0 || rows * columns > kMaxComparisons) return matches;

    std::vector<std::string> forms_b(columns);
    for (std::size_t j = 0; j < columns; ++j) forms_b[j] = same_form(b[head + j]);
    // longest[i][j]: the longest common subsequence of the middles from line i of `a` and line j of `b` on.
    std::vector<std::uint16_t> longest((rows + 1) * (columns + 1));
    const auto at = [&](std::size_t i, std::size_t j) -> std::uint16_t& { return longest[i * (columns + 1) + j]; };
    for (std::size_t i = rows; i-- > 0;) {
        const std::string form_a = same_form(a[head + i]);
        for (std::size_t j = columns; j-- > 0;) {
            at(i, j) = form_a == forms_b[j] ? static_cast<std::uint16_t>(at(i + 1, j + 1) + 1)
                                            : std::max(at(i + 1, j), at(i, j + 1));
        }
    }
    for (std::size_t i = 0, j = 0; i < rows && j < columns;) {
        if (same_form(a[head + i]) == forms_b[j]) {
            matches[head + i] = head + j;
            ++i, ++j;
        } else if (at(i + 1, j) >= at(i, j + 1)) {
            ++i;
        } else {
            ++j;
        }
    }
    return matches;
}

class Merger {
public:
    Merger(const TomlLines& base, const TomlLines& ours, const TomlLines& theirs)
        : base_(base),
          ours_(ours),
          theirs_(theirs),
          in_ours_(match_lines(base, ours)),
          in_theirs_(match_lines(base, theirs)) {}

    /// Between two lines of `base` that both sides kept lies a stretch that one side or both changed.
    std::vector<MergedLine> merge() && {
        std::size_t b = 0, o = 0, t = 0;
        while (true) {
            std::size_t next = b;
            while (next < base_.size() && !(in_ours_[next] && in_theirs_[next])) ++next;
            const bool at_end = next == base_.size();
            const std::size_t o_end = at_end ? ours_.size() : *in_ours_[next];
            const std::size_t t_end = at_end ? theirs_.size() : *in_theirs_[next];
            merge_stretch(Lines(base_).subspan(b, next - b), Lines(ours_).subspan(o, o_end - o),
                          Lines(theirs_).subspan(t, t_end - t));
            if (at_end) break;
            merged_.push_back({ours_[o_end], Source::both});
            b = next + 1, o = o_end + 1, t = t_end + 1;
        }
        drop_what_theirs_sets_again();
        return std::move(merged_);
    }

private:
    void add(Lines lines, Source source) {
        for (const TomlLine& line : lines) merged_.push_back({line, source});
    }

    void merge_stretch(Lines base, Lines ours, Lines theirs) {
        if (same_lines(ours, base)) return add(theirs, Source::theirs);
        if (same_lines(theirs, base) || same_lines(ours, theirs)) return add(ours, Source::ours);
        const Matches ours_in_base = match_lines(ours, base);
        const Matches base_in_ours = match_lines(base, ours);
        const Matches theirs_in_base = match_lines(theirs, base);
        for (std::size_t i = 0; i < ours.size(); ++i) {
            if (!ours_in_base[i]) merged_.push_back({ours[i], Source::ours});
        }
        // A line of `base` that `ours` has not was put there on the way from `ours` to `base`, and goes again.
        for (std::size_t i = 0; i < theirs.size(); ++i) {
            if (!theirs_in_base[i] || base_in_ours[*theirs_in_base[i]]) merged_.push_back({theirs[i], Source::theirs});
        }
    }

    static std::optional<KeyPath> what_it_sets(const TomlLine& line) {
        if (line.is_key()) return line.full_path();
        if (line.kind == TomlLine::Kind::header) return line.table;
        return std::nullopt;
    }

    void drop_what_theirs_sets_again() {
        std::set<KeyPath> set_by_theirs;
        for (const MergedLine& merged : merged_) {
            if (merged.source == Source::ours) continue;
            if (auto path = what_it_sets(merged.line)) set_by_theirs.insert(std::move(*path));
        }
        std::erase_if(merged_, [&](const MergedLine& merged) {
            const auto path = what_it_sets(merged.line);
            return merged.source == Source::ours && path && set_by_theirs.contains(*path);
        });
    }

    const TomlLines& base_;
    const TomlLines& ours_;
    const TomlLines& theirs_;
    Matches in_ours_;
    Matches in_theirs_;
    std::vector<MergedLine> merged_;
};

}  // namespace

std::vector<MergedLine> merge_lines(const TomlLines& base, const TomlLines& ours, const TomlLines& theirs) {
    return Merger(base, ours, theirs).merge();
}

}  // namespace tarvel
