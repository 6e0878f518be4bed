#pragma once

#include <string>
#include <string_view>
#include <vector>

// Three readers, each with escapes of its own: a person, a TOML parser and a JSON parser.

namespace tarvel::automation {

/// For an error message: in double quotes, with whatever cannot be printed as a backslash escape.
std::string in_quotes(std::string_view text);

std::string tomlBasicString(std::string_view text);
std::string tomlStringArray(const std::vector<std::string>& texts);

/// The text of the `cwds` column: compact JSON that also escapes "<", ">" and "&".
std::string json_string_array(const std::vector<std::string>& texts);

}  // namespace tarvel::automation
