/*
 * Trims, searches, splits and converts text, mostly by handing back views into the argument
 * instead of copies. White space is judged by whole characters, which come from `first_character`,
 * so a multi-byte blank is removed or skipped in one piece. The searches for a separator or a
 * prefix work on plain bytes. Words, lines and blank checks are built on the trimming, searching
 * and splitting functions here.
 */
#include "base/text.h"

#include "base/unicode.h"

namespace tarvel {
namespace {

char ascii_lower_char(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

/// The bytes of the last character, or the last byte of a broken one.
std::string_view last_character(std::string_view text) {
    // The text must not be empty, or this wraps around. "aé" is 61 C3 A9: the start moves from 2
    // to 1, and C3 A9 decodes as two bytes, the whole tail. For 61 80 the tail decodes as one byte
    // of two, so only 80 is returned.
    std::size_t start = text.size() - 1;
    while (start > 0 && text.size() - start < 4 && is_continuation_byte(text[start])) --start;
    const std::string_view tail = text.substr(start);
    return first_character(tail).size == tail.size() ? tail : text.substr(text.size() - 1);
}

}  // namespace

std::string_view trim_start(std::string_view text) {
    while (!text.empty()) {
        const Character first = first_character(text);
        if (!is_white_space(first.code_point)) break;
        text.remove_prefix(first.size);
    }
    return text;
}

std::string_view trim_end(std::string_view text) {
    while (!text.empty()) {
        const std::string_view last = last_character(text);
        // A broken last byte decodes as U+FFFD, which is no white space, so trimming stops there.
        if (!is_white_space(first_character(last).code_point)) break;
        text.remove_suffix(last.size());
    }
    return text;
}

std::string_view trim(std::string_view text) {
    return trim_end(trim_start(text));
}

bool is_blank(std::string_view text) {
    return trim_start(text).empty();
}

bool contains_white_space(std::string_view text) {
    return find_white_space(text) != std::string_view::npos;
}

std::size_t find_white_space(std::string_view text) {
    for (std::size_t offset = 0; offset < text.size();) {
        const Character next = first_character(text.substr(offset));
        if (is_white_space(next.code_point)) return offset;
        offset += next.size;
    }
    return std::string_view::npos;
}

std::string ascii_lower(std::string_view text) {
    std::string lower(text);
    // Bytes from 0x80 up pass unchanged, so multi-byte characters stay intact.
    std::ranges::transform(lower, lower.begin(), ascii_lower_char);
    return lower;
}

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, {}, ascii_lower_char, ascii_lower_char);
}

std::optional<std::string_view> strip_prefix(std::string_view text, std::string_view prefix) {
    if (!text.starts_with(prefix)) return std::nullopt;
    return text.substr(prefix.size());
}

std::string_view skip_any(std::string_view text, std::string_view skipped) {
    // `find_first_not_of` gives `npos` when all bytes are skipped; the minimum turns that into an
    // empty view, where `substr` would throw.
    return text.substr(std::min(text.find_first_not_of(skipped), text.size()));
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (std::size_t end = 0; (end = text.find(separator)) != text.npos; text.remove_prefix(end + 1)) {
        pieces.push_back(text.substr(0, end));
    }
    // The rest after the last separator, even if empty: "a," gives "a" and "", and "" gives one
    // empty piece.
    pieces.push_back(text);
    return pieces;
}

std::vector<std::string_view> split_words(std::string_view text) {
    std::vector<std::string_view> words;
    for (text = trim_start(text); !text.empty(); text = trim_start(text.substr(words.back().size()))) {
        // Without further white space the offset is `npos`, and `substr` takes the whole rest. The
        // text was trimmed before, so a word has at least one character and the loop advances.
        words.push_back(text.substr(0, find_white_space(text)));
    }
    return words;
}

std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines = split(text, '\n');
    // "a\r\n\nb" splits into "a\r", "" and "b". The "b" had no line break, so it is set aside and
    // keeps any "\r" at its end.
    const std::string_view unfinished = lines.back();
    lines.pop_back();
    for (std::string_view& line : lines) {
        if (line.ends_with('\r')) line.remove_suffix(1);
    }
    if (!unfinished.empty()) lines.push_back(unfinished);
    return lines;
}

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
    // An empty `from` would be found at 0 again and again, without end.
    if (from.empty()) return std::string(text);
    std::string replaced;
    for (std::size_t at = 0; (at = text.find(from)) != text.npos; text.remove_prefix(at + from.size())) {
        replaced.append(text.substr(0, at)).append(to);
    }
    return replaced.append(text);
}

std::optional<std::uint64_t> parse_u64_text(std::string_view text) {
    // `from_chars` takes no "+", so one is removed here; "++5" still fails.
    return parse_integer<std::uint64_t>(strip_prefix(text, "+").value_or(text));
}

}  // namespace tarvel
