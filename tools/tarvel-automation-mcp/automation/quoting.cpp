/*
 * Writes text as a double-quoted string for one of three readers. A single loop cuts the text into
 * characters and replaces those that cannot stand as they are. What differs between the readers
 * sits in a constant `Escapes` table, so a change to the loop reaches all of them, and a change to
 * a table only one.
 */
#include "automation/quoting.h"

#include <optional>
#include <ranges>

#include <fmt/core.h>

#include "base/text.h"
#include "base/unicode.h"

namespace tarvel::automation {
namespace {

struct Escapes {
    /// Which of "abfnrtv" may follow a backslash.
    std::string_view letters;
    std::string (*invalid_byte)(unsigned char byte);
    /// Nullopt for a character that stands as it is.
    std::optional<std::string> (*other)(unsigned code_point);
};

std::string escaped(const Character& character, std::string_view bytes, const Escapes& escapes) {
    constexpr std::string_view kControls = "\a\b\f\n\r\t\v";
    constexpr std::string_view kLetters = "abfnrtv";
    if (!character.valid) return escapes.invalid_byte(static_cast<unsigned char>(bytes[0]));
    if (bytes == "\"" || bytes == "\\") return {'\\', bytes[0]};
    if (const auto at = kControls.find(bytes); at != kControls.npos && escapes.letters.contains(kLetters[at])) {
        return {'\\', kLetters[at]};
    }
    return escapes.other(character.code_point).value_or(std::string(bytes));
}

std::string quote(std::string_view text, const Escapes& escapes) {
    std::string quoted = "\"";
    while (!text.empty()) {
        const Character character = first_character(text);
        // Stepping one byte past invalid input lets the loop end and looks at the byte after it
        // afresh.
        const std::size_t size = character.valid ? character.size : 1;
        quoted += escaped(character, text.substr(0, size), escapes);
        text.remove_prefix(size);
    }
    return quoted + '"';
}

constexpr Escapes kMessageEscapes{
    .letters = "abfnrtv",
    .invalid_byte = [](unsigned char byte) { return fmt::format("\\x{:02x}", byte); },
    .other = [](unsigned code_point) -> std::optional<std::string> {
        if (is_printable(code_point)) return std::nullopt;
        // The form grows with the value: 0x1B would give \x1b, and anything above 0xFFFF needs the
        // eight digits of \U.
        if (code_point < 0x80) return fmt::format("\\x{:02x}", code_point);
        return code_point <= 0xFFFF ? fmt::format("\\u{:04x}", code_point) : fmt::format("\\U{:08x}", code_point);
    },
};

// An invalid byte becomes the replacement character itself here, whereas the JSON table writes its
// six-character escape.
constexpr Escapes kTomlEscapes{
    .letters = "nrt",
    .invalid_byte = [](unsigned char) { return std::string("\ufffd"); },
    .other = [](unsigned code_point) -> std::optional<std::string> {
        if (code_point >= 0x20 && code_point != 0x7F) return std::nullopt;
        // Four digits are enough, since only values below 0x20 and 0x7F get this far.
        return fmt::format("\\u{:04X}", code_point);
    },
};

constexpr Escapes kJsonEscapes{
    .letters = "bfnrt",
    .invalid_byte = [](unsigned char) { return std::string("\\ufffd"); },
    .other = [](unsigned code_point) -> std::optional<std::string> {
        // U+2028 and U+2029 are legal in JSON strings, but older JavaScript takes them for line
        // ends.
        if (code_point >= 0x20 && !std::u32string_view(U"<>&\u2028\u2029").contains(code_point)) return std::nullopt;
        return fmt::format("\\u{:04x}", code_point);
    },
};

// An empty list gives "[]".
std::string quote_all(const std::vector<std::string>& texts, const Escapes& escapes, std::string_view separator) {
    const auto quoted = std::views::transform(texts, [&](const std::string& text) { return quote(text, escapes); });
    return fmt::format("[{}]", join(quoted, separator));
}

}  // namespace

std::string in_quotes(std::string_view text) {
    return quote(text, kMessageEscapes);
}

std::string tomlBasicString(std::string_view text) {
    return quote(text, kTomlEscapes);
}

std::string tomlStringArray(const std::vector<std::string>& texts) {
    return quote_all(texts, kTomlEscapes, ", ");
}

std::string json_string_array(const std::vector<std::string>& texts) {
    return quote_all(texts, kJsonEscapes, ",");
}

}  // namespace tarvel::automation
