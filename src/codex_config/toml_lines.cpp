/*
 * Cuts `config.toml` text into logical lines and joins them back. `scan_toml` takes one `TomlLine`
 * at a time off the front, and hands the table that each one stands in or opens on to the next.
 * Quotes, comments and brackets are followed only to find where a line ends; `check_toml` then
 * judges that line by itself. What fails is kept as an invalid line, so `join_lines_exactly` gives
 * back the scanned text, except for a leading byte-order mark.
 */
#include "codex_config/toml_lines.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/text.h"
#include "codex_config/toml_values.h"

// The scanner only finds where a line ends. Whether it is valid, and what its strings mean, is left to the parser.

namespace tarvel {
namespace {

using Kind = TomlLine::Kind;

std::size_t end_of_line(std::string_view text, std::size_t from) {
    return std::min(text.find('\n', from), text.size());
}

std::size_t end_of_string(std::string_view text, std::size_t opening) {
    const char quote = text[opening];
    const std::string triple(3, quote);
    const bool multi_line = text.substr(opening).starts_with(triple);
    for (std::size_t at = opening + (multi_line ? 3 : 1); at < text.size(); ++at) {
        // Only double-quoted strings have escapes: `"a\"b"` ends at its third quote, while `'C:\'`
        // ends at its second, right behind the backslash.
        if (text[at] == '\\' && quote == '"') {
            ++at;
        } else if (!multi_line && (text[at] == quote || text[at] == '\n')) {
            return at + 1;
        } else if (multi_line && text.substr(at).starts_with(triple)) {
            // The string's own last characters may be quotes too.
            return std::min(text.find_first_not_of(quote, at), text.size());
        }
    }
    return text.size();
}

/// The first of `stops` that is in no string, comment, array or inline table. The end of `text` when there is none.
std::size_t find_unnested(std::string_view text, std::string_view stops, std::size_t at = 0) {
    for (int depth = 0; at < text.size();) {
        const char next = text[at];
        // Tested before the depth changes, so that a bracket can itself be a stop: `as_header`
        // looks for the `]` that closes a header.
        if (depth == 0 && stops.contains(next)) return at;
        if (next == '"' || next == '\'') {
            at = end_of_string(text, at);
        } else if (next == '#') {
            // Stops at the line feed, not behind it, since the line feed may be one of `stops`.
            at = end_of_line(text, at);
        } else {
            if (next == '[' || next == '{') ++depth;
            if (next == ']' || next == '}') --depth;
            ++at;
        }
    }
    return text.size();
}

std::vector<std::string_view> split_unnested(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    // Empty text gives no pieces, and a separator at the very end adds no empty one.
    for (std::size_t begin = 0; begin < text.size();) {
        const std::size_t end = find_unnested(text, separator, begin);
        pieces.push_back(trim(text.substr(begin, end - begin)));
        begin = end + 1;
    }
    return pieces;
}

KeyPath decode_key(std::string_view dotted_key) {
    KeyPath path;
    for (const std::string_view part : split_unnested(dotted_key, ".")) {
        // A quoted part is read as a TOML string value, so `a."b.c"` becomes {"a", "b.c"}.
        path.push_back(is_bare_key(part) ? std::string(part) : toml_string_value(part).value_or(""));
    }
    return path;
}

/// The line that starts `rest` and runs to the first line break from `last` on.
TomlLine cut_line(std::string_view rest, std::size_t last, Kind kind, KeyPath table) {
    // In `a = 1\r\n` the line feed is at 6, so the text ends at 5 and the break is both
    // characters. Without a line feed the break is empty, and a final carriage return stays in the
    // text.
    const std::size_t line_feed = end_of_line(rest, last);
    const bool crlf = line_feed < rest.size() && rest.substr(0, line_feed).ends_with('\r');
    const std::size_t end = crlf ? line_feed - 1 : line_feed;
    return {.kind = kind,
            .text = std::string(rest.substr(0, end)),
            .line_break = std::string(rest.substr(end, line_feed + 1 - end)),
            .table = std::move(table)};
}

TomlLine as_header(TomlLine line) {
    if (!check_toml(line.text)) {
        // The keys below a broken header belong to no table that a pass might remove.
        line.table = {line.text};
        return line;
    }
    const std::string_view text = trim(line.text);
    line.kind = text.starts_with("[[") ? Kind::array_header : Kind::header;
    // Drops one bracket or two. The key then ends at the first `]` outside quotes, so `["a]b"]`
    // opens the table `a]b`.
    const std::string_view inside = text.substr(text.find_first_not_of('['));
    line.table = decode_key(inside.substr(0, find_unnested(inside, "]")));
    return line;
}

std::optional<TomlLine> scan_key_line(std::string_view rest, const KeyPath& table) {
    const std::size_t equals = find_unnested(rest, "=\n");
    if (!rest.substr(equals).starts_with('=')) return std::nullopt;
    // Line feeds inside brackets or multi-line strings are no stops, so an array over three lines
    // stays one line here.
    const std::size_t end = find_unnested(rest, "#\n", equals + 1);
    TomlLine line = cut_line(rest, end, Kind::key, table);
    if (!check_toml(line.text)) return std::nullopt;
    line.key = decode_key(rest.substr(0, equals));
    // `line.text` starts where `rest` does, so offsets hold in both. For `a = "x"  # note`,
    // `equals` is 2, the value begins at 4, and `end` is 9, trimmed back to 7.
    line.value_begin = rest.find_first_not_of(" \t", equals + 1);
    line.value_end = trim_end(rest.substr(0, end)).size();
    return line;
}

TomlLine scan_line(std::string_view rest, const KeyPath& table) {
    TomlLine line = cut_line(rest, 0, Kind::invalid, table);
    const std::string_view content = trim(line.text);
    if (content.starts_with('[')) return as_header(std::move(line));
    if (content.empty() || content.starts_with('#')) {
        line.kind = content.empty() ? Kind::blank : Kind::comment;
        return line;
    }
    // An unclosed `a = [1,` may run to the end of the text before it fails. Falling back to the
    // first line alone lets the scan pick up again on the next one.
    return scan_key_line(rest, table).value_or(std::move(line));
}

}  // namespace

bool lies_in(const KeyPath& path, const KeyPath& table) {
    // Holds when `table` is used up first: {a, b} lies in {a}, but {a} does not lie in {a, b}. The
    // empty root path holds every path.
    return std::ranges::mismatch(table, path).in1 == table.end();
}

KeyPath TomlLine::full_path() const {
    KeyPath path = table;
    path.insert(path.end(), key.begin(), key.end());
    return path;
}

TomlLines scan_toml(std::string_view text, KeyPath table) {
    TomlLines lines;
    for (std::string_view rest = without_byte_order_mark(text); !rest.empty();) {
        const TomlLine& line = lines.emplace_back(scan_line(rest, table));
        table = line.table;
        rest.remove_prefix(line.text.size() + line.line_break.size());
    }
    return lines;
}

void number_lines(TomlLines& lines, std::size_t first) {
    for (TomlLine& line : lines) {
        line.number = first;
        first += line_span(line);
    }
}

std::size_t line_span(const TomlLine& line) {
    return std::ranges::count(line.text, '\n') + 1;
}

std::string join_lines(const TomlLines& lines) {
    std::vector<std::string> texts;
    for (const TomlLine& line : lines) {
        // A value over several lines has breaks inside `text` too, which `line_break` says nothing
        // about.
        std::string& text = texts.emplace_back(replace_all(line.text, "\r\n", "\n"));
        // The last line of a file can end in a carriage return, which with a line feed after it would be a break.
        if (text.ends_with('\r')) text.pop_back();
    }
    return join(texts, "\n");
}

std::string join_lines_exactly(const TomlLines& lines) {
    std::string text;
    // Nothing is put between lines, so one with an empty `line_break` runs into the next.
    for (const TomlLine& line : lines) text.append(line.text).append(line.line_break);
    return text;
}

std::vector<std::string_view> inline_table_members(std::string_view inline_table) {
    // Needs the braces as first and last character. The pieces are views into the caller's text
    // and must not outlive it.
    return split_unnested(trim(inline_table.substr(1, inline_table.size() - 2)), ",");
}

std::string_view without_byte_order_mark(std::string_view text) {
    return strip_prefix(text, "\xEF\xBB\xBF").value_or(text);
}

}  // namespace tarvel
