#pragma once

#include <string_view>

#include "codex_config/toml_lines.h"

// Edits of whole tables. TOML can spell a table with a header, with dotted keys or inline, and all three count here.
// No edit moves a key into another table, and none drops an invalid line or one of our markers.

namespace tarvel {

/// Whether `line` is a key of `table` that stands under its header or is dotted into it from further out.
bool is_key_of(const TomlLine& line, const KeyPath& table);

/// Whether `table` has a header or a value. A table inside an inline table is seen only once that is unfolded.
bool defines_table(const TomlLines& lines, const KeyPath& table);

/// An inline table is closed to additions. This respells `table`, and each table around it, as dotted keys of the same
/// meaning, if it is inline.
void unfold_inline_tables(TomlLines& lines, const KeyPath& table);

enum class SubTables { keep, remove };

/// With the comments and blank lines below its header, as far as the next header or marker.
/// Answers whether there was anything to remove.
bool remove_table(TomlLines& lines, const KeyPath& table, SubTables sub_tables);

/// Of several `[headers]` for one table, keeps the last. Tables inside an `[[array]]` are meant to repeat, and stay.
void remove_duplicate_tables(TomlLines& lines);

/// Adds the lines of `text` at the end, after a blank line.
void append_paragraph(TomlLines& lines, std::string_view text);

}  // namespace tarvel
