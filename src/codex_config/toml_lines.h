#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The one scanner behind every pass over `config.toml`. The file is edited as lines, never as a document, so that the
// user's order, spacing and comments stay as they are.

namespace tarvel {

/// The decoded parts of a dotted key: `projects.'C:\x'` is {"projects", "C:\\x"}. The root table's is empty.
using KeyPath = std::vector<std::string>;

/// Whether `path` is `table` or something inside it.
bool lies_in(const KeyPath& path, const KeyPath& table);

/// A line as TOML sees it: a value that runs over several lines of the file is part of the line of its key.
struct TomlLine {
    enum class Kind { blank, comment, header, array_header, key, invalid };

    Kind kind = Kind::blank;
    std::string text;               ///< As in the file, without the final line break.
    std::string line_break = "\n";  ///< "\n", "\r\n", or empty at the end of the file.
    KeyPath table;                  ///< The table that the line stands in, or that it opens.
    KeyPath key;                    ///< Of a key line, from `table` on.
    std::size_t value_begin = 0;    ///< Where the value of a key line lies in `text`.
    std::size_t value_end = 0;
    std::size_t number = 0;  ///< The line of the user's file that it starts on, from 1. Lines made here have none.

    bool is_key() const { return kind == Kind::key; }
    bool is_header() const { return kind == Kind::header || kind == Kind::array_header; }

    /// Whether this is the `[header]` of `path`, however it is spelled.
    bool opens(const KeyPath& path) const { return kind == Kind::header && table == path; }

    /// Whether this line gives the key at `path`, counted from the root, its value.
    bool sets(const KeyPath& path) const { return is_key() && full_path() == path; }

    /// `table`, then `key`.
    KeyPath full_path() const;

    /// The value as it is spelled, without a comment behind it.
    std::string_view value() const { return std::string_view(text).substr(value_begin, value_end - value_begin); }
};

using TomlLines = std::vector<TomlLine>;

/// Takes any text: what is not TOML comes back as `invalid` lines. A leading byte-order mark is dropped.
/// To make lines for insertion, name the `table` that they will stand in.
TomlLines scan_toml(std::string_view text, KeyPath table = {});

/// Gives `lines` the numbers that they have in a file in which the first of them is line `first`.
void number_lines(TomlLines& lines, std::size_t first);

/// How many lines of the file `line` spans.
std::size_t line_span(const TomlLine& line);

/// With line feeds for all line breaks, and none after the last line. A carriage return that ends a line goes.
std::string join_lines(const TomlLines& lines);

/// With the line breaks that the lines came with.
std::string join_lines_exactly(const TomlLines& lines);

/// The `key = value` texts inside a valid inline table such as "{ a = 1, b.c = [2, 3] }".
std::vector<std::string_view> inline_table_members(std::string_view inline_table);

std::string_view without_byte_order_mark(std::string_view text);

}  // namespace tarvel
