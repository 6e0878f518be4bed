#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "codex_config/toml_lines.h"

// Spelling TOML, and reading it with a real parser.

namespace tarvel {

/// `text` in double quotes, escaped as in JSON.
std::string toml_quote(std::string_view text);

/// Whether `name` is made of ASCII letters, digits, "_" and "-", and is not empty.
bool is_bare_key(std::string_view name);

/// `path` as a dotted key, with quotes around each part that needs them.
std::string toml_key(const KeyPath& path);

/// Why a document does not parse, and where. Never the line's text, which may hold a token.
struct TomlError {
    std::string description;
    std::size_t line = 0;  ///< From 1, as the column.
    std::size_t column = 0;
};

std::optional<TomlError> toml_error(std::string_view document);

/// Whether `document` parses. The error gives the description, the line and the column of `toml_error`.
Result<void> check_toml(std::string_view document);

/// "description (line 1, column 2)"; `place` is said after the column.
std::string toml_error_text(const TomlError& error, std::string_view place = "");

/// The string at `path`. Nullopt when there is none or `document` does not parse.
std::optional<std::string> toml_string_at(std::string_view document, const KeyPath& path);

/// The boolean `key` of each table inside `table` that has one, by the table's name.
std::map<std::string, bool> toml_flags_in(std::string_view document, std::string_view table, std::string_view key);

/// Every string that `value_text` spells, alone or inside arrays and inline tables.
std::vector<std::string> toml_strings_in(std::string_view value_text);

/// The string that `value_text` spells, in any of TOML's four forms.
std::optional<std::string> toml_string_value(std::string_view value_text);

}  // namespace tarvel
