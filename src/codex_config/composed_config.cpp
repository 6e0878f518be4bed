#include "codex_config/composed_config.h"

#include <algorithm>
#include <optional>

#include "base/text.h"
#include "codex_config/edit_config.h"
#include "codex_config/toml_values.h"

namespace tarvel {
namespace {

std::size_t line_breaks(std::string_view text) {
    return std::ranges::count(text, '\n');
}

/// `error` in the user's file, if it lies on a line that came from there.
std::optional<TomlError> in_user_file(TomlError error, const ComposedConfig& config, std::string_view user_text) {
    const std::size_t first = line_breaks(config.head) + 1;
    const std::string_view leading = user_text.substr(0, user_text.size() - trim_start(user_text).size());
    if (error.line < first || error.line > first + line_breaks(trim(user_text))) return std::nullopt;

    // Trimming took blank lines away, and the blanks at the start of the first line that stayed.
    if (error.line == first) error.column += leading.size() - (leading.rfind('\n') + 1);
    std::size_t offset = error.line - first + line_breaks(leading);
    for (const TomlLine& line : config.user_lines) {
        if (offset < line_span(line)) {
            if (line.number == 0) return std::nullopt;
            error.line = line.number + offset;
            return error;
        }
        offset -= line_span(line);
    }
    return std::nullopt;
}

}  // namespace

Result<std::string> validated_config(const ComposedConfig& config) {
    const std::string user_text = join_lines(config.user_lines);
    std::string text = fmt::format("{}{}{}", config.head, trim(user_text), config.tail);
    const auto error = toml_error(text);
    if (!error) return text;
    if (const auto place = in_user_file(*error, config, user_text)) return validation_refusal(toml_error_text(*place));
    if (const auto own = toml_error(config.user_file)) return validation_refusal(toml_error_text(*own));
    return validation_refusal(toml_error_text(*error, " of the new text"));
}

}  // namespace tarvel
