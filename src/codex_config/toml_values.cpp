/*
 * Puts toml++ behind plain values, with parse errors as results instead of exceptions. Each call
 * parses its text anew, and a lone value is read by parsing it as `value = ...`. The readers give
 * an empty answer both for a broken document and for a missing value, so a caller that must tell
 * them apart needs `toml_error`.
 */
#include "codex_config/toml_values.h"

#include <algorithm>

#include <toml++/toml.h>

#include "base/json.h"
#include "base/text.h"

namespace tarvel {
namespace {

std::expected<toml::table, TomlError> parse_toml(std::string_view document) {
    try {
        return toml::parse(document);
    } catch (const toml::parse_error& error) {
        const toml::source_position place = error.source().begin;
        // The description is copied, as the exception is gone once the handler returns.
        return std::unexpected(TomlError{std::string(error.description()), place.line, place.column});
    }
}

bool is_bare_key_character(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

}  // namespace

std::string toml_quote(std::string_view text) {
    // JSON's escapes for quotes, backslashes and line breaks mean the same in a TOML basic string:
    // `C:\x` becomes `"C:\\x"`.
    return json_text(Json(text));
}

bool is_bare_key(std::string_view name) {
    // `all_of` holds for an empty name, which TOML accepts only in quotes.
    return !name.empty() && std::ranges::all_of(name, is_bare_key_character);
}

std::string toml_key(const KeyPath& path) {
    std::vector<std::string> parts;
    for (const std::string& part : path) parts.push_back(is_bare_key(part) ? part : toml_quote(part));
    return join(parts, ".");
}

std::optional<TomlError> toml_error(std::string_view document) {
    auto parsed = parse_toml(document);
    if (parsed) return std::nullopt;
    return std::move(parsed).error();
}

Result<void> check_toml(std::string_view document) {
    // Judges `document` alone: a key set twice fails in a whole file, but not when its lines are
    // checked one by one.
    if (const auto error = toml_error(document)) return fail(toml_error_text(*error));
    return {};
}

std::string toml_error_text(const TomlError& error, std::string_view place) {
    // `place` follows the column directly, so it has to bring its own separator.
    return fmt::format("{} (line {}, column {}{})", error.description, error.line, error.column, place);
}

std::optional<std::string> toml_string_at(std::string_view document, const KeyPath& path) {
    const auto root = parse_toml(document);
    if (!root) return std::nullopt;
    toml::node_view<const toml::node> node(*root);
    // A missing part gives an empty view, and indexing that gives another, so no step needs a
    // check.
    for (const std::string& part : path) node = node[part];
    return node.value_exact<std::string>();
}

std::map<std::string, bool> toml_flags_in(std::string_view document, std::string_view table, std::string_view key) {
    const auto root = parse_toml(document);
    const toml::table* parent = root ? (*root)[table].as_table() : nullptr;
    if (!parent) return {};
    std::map<std::string, bool> flags;
    for (const auto& [name, child] : *parent) {
        // Only real booleans count. A name missing from the result has no such flag, which is not
        // the same as false.
        if (const auto flag = toml::node_view(child)[key].value_exact<bool>()) flags.emplace(name.str(), *flag);
    }
    return flags;
}

std::vector<std::string> toml_strings_in(std::string_view value_text) {
    const auto root = parse_toml(fmt::format("value = {}", value_text));
    std::vector<std::string> strings;
    if (!root) return strings;
    // The lambda is handed itself as `self` to recurse. `["a", { x = "b" }]` gives "a" and "b";
    // the key `x` is not collected.
    const auto collect = [&](const auto& self, const toml::node& node) -> void {
        if (const auto* text = node.as_string()) strings.push_back(text->get());
        if (const auto* array = node.as_array()) {
            for (const toml::node& element : *array) self(self, element);
        }
        if (const auto* table = node.as_table()) {
            for (const auto& [name, member] : *table) self(self, member);
        }
    };
    collect(collect, *root->get("value"));
    return strings;
}

std::optional<std::string> toml_string_value(std::string_view value_text) {
    // Nullopt for any other type: `'x'` gives x, but `5` gives nothing.
    return toml_string_at(fmt::format("value = {}", value_text), {"value"});
}

}  // namespace tarvel
