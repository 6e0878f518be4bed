/*
 * Decodes UTF-8 one character at a time and builds case mapping, counting, cutting, validation and
 * UTF-16 conversion on that. The loops over UTF-8 take a character from `first_character` and move
 * on by its size, which is at least 1 even for broken bytes, so they come to an end. Broken bytes
 * are read as U+FFFD, and functions that write text again put that character in their place.
 * Character classes and case come from utf8proc.
 */
#include "base/unicode.h"

#include <array>

#include <utf8proc.h>

namespace tarvel {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kHighSurrogates = 0xD800;
constexpr char32_t kLowSurrogates = 0xDC00;
constexpr char32_t kAfterSurrogates = 0xE000;
constexpr char32_t kFirstPairedCodePoint = 0x10000;

void append_utf8(std::string& text, char32_t code_point) {
    // Four bytes hold the longest UTF-8 sequence; only the `size` bytes written are appended.
    std::array<utf8proc_uint8_t, 4> bytes{};
    const auto size = utf8proc_encode_char(static_cast<utf8proc_int32_t>(code_point), bytes.data());
    text.append(bytes.begin(), bytes.begin() + size);
}

/// A character that was cut short counts once, not once for each of its bytes.
std::size_t broken_sequence_size(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    // The most bytes that a cut sequence can have, one less than the lead byte announces. F0 9F 98
    // is a four-byte character without its end and counts as one broken sequence of 3; a stray
    // continuation byte counts as 1.
    const std::size_t longest = lead > 0xF4 ? 1 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    std::size_t size = 1;
    while (size < longest && size < text.size() && is_continuation_byte(text[size])) ++size;
    return size;
}

bool is_low_surrogate(char32_t unit) {
    return unit >= kLowSurrogates && unit < kAfterSurrogates;
}

}  // namespace

Character first_character(std::string_view text) {
    // ASCII needs no call to the library. Reading the first byte is why the text must not be
    // empty.
    if (const auto byte = static_cast<unsigned char>(text[0]); byte < 0x80) return {byte, 1, true};
    utf8proc_int32_t code_point = 0;
    const auto size = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                                       static_cast<utf8proc_ssize_t>(text.size()), &code_point);
    // utf8proc reports an error as a negative size, which must not reach the callers' loops as a
    // step.
    if (size <= 0) return {kReplacement, broken_sequence_size(text), false};
    return {static_cast<char32_t>(code_point), static_cast<std::size_t>(size), true};
}

bool is_white_space(char32_t code_point) {
    if (code_point < 0x80) return code_point == ' ' || (code_point >= '\t' && code_point <= '\r');
    const auto category = utf8proc_category(static_cast<utf8proc_int32_t>(code_point));
    // U+0085 is a control character by category, so the separator categories miss it and it is
    // named by itself.
    return code_point == 0x85 || category == UTF8PROC_CATEGORY_ZS || category == UTF8PROC_CATEGORY_ZL ||
           category == UTF8PROC_CATEGORY_ZP;
}

bool is_printable(char32_t code_point) {
    const auto category = utf8proc_category(static_cast<utf8proc_int32_t>(code_point));
    // Relies on the order of utf8proc's categories: unassigned comes before the letters,
    // separators and controls come after the symbols. A no-break space is therefore not printable,
    // while U+FFFD, a symbol, is.
    return code_point == ' ' || (category >= UTF8PROC_CATEGORY_LU && category <= UTF8PROC_CATEGORY_SO);
}

std::string upper_case(std::string_view text) {
    std::string upper;
    for (; !text.empty(); text.remove_prefix(first_character(text).size)) {
        const auto code_point = static_cast<utf8proc_int32_t>(first_character(text).code_point);
        append_utf8(upper, static_cast<char32_t>(utf8proc_toupper(code_point)));
    }
    return upper;
}

bool is_letter_or_digit(char32_t code_point) {
    // The first letter of the category name is its major class. "N" also covers numbers such as
    // "²"; a combining accent is "M" and does not count.
    const char category = *utf8proc_category_string(static_cast<utf8proc_int32_t>(code_point));
    return category == 'L' || category == 'N';
}

bool is_valid_utf8(std::string_view bytes) {
    while (!bytes.empty()) {
        const Character first = first_character(bytes);
        if (!first.valid) return false;
        bytes.remove_prefix(first.size);
    }
    return true;
}

std::string lossy_utf8(std::string_view bytes) {
    // Valid text is copied as it is, and only the rest is encoded anew.
    if (is_valid_utf8(bytes)) return std::string(bytes);
    std::string text;
    while (!bytes.empty()) {
        const Character first = first_character(bytes);
        append_utf8(text, first.code_point);
        bytes.remove_prefix(first.size);
    }
    return text;
}

std::string to_upper_case(std::string_view text) {
    std::string upper;
    while (!text.empty()) {
        const Character character = first_character(text);
        // Maps one code point to one code point, though its length in bytes may change.
        append_utf8(upper, utf8proc_toupper(static_cast<utf8proc_int32_t>(character.code_point)));
        text.remove_prefix(character.size);
    }
    return upper;
}

std::size_t count_characters(std::string_view text) {
    std::size_t count = 0;
    for (; !text.empty(); text.remove_prefix(first_character(text).size)) ++count;
    return count;
}

std::string_view first_characters(std::string_view text, std::size_t count) {
    std::size_t size = 0;
    // Adds whole characters, so the cut does not fall inside one.
    for (; count > 0 && size < text.size(); --count) size += first_character(text.substr(size)).size;
    return text.substr(0, size);
}

std::u16string to_utf16(std::string_view text) {
    std::u16string units;
    // Enough for all cases: one to three bytes become one unit, and four bytes become two.
    units.reserve(text.size());
    while (!text.empty()) {
        const Character first = first_character(text);
        text.remove_prefix(first.size);
        if (first.code_point < kFirstPairedCodePoint) {
            units += static_cast<char16_t>(first.code_point);
        } else {
            // U+1F600 leaves the offset 0xF600. Its upper ten bits, 0x3D, give D83D, and its lower
            // ten, 0x200, give DE00.
            const char32_t offset = first.code_point - kFirstPairedCodePoint;
            units += static_cast<char16_t>(kHighSurrogates + (offset >> 10));
            units += static_cast<char16_t>(kLowSurrogates + (offset & 0x3FF));
        }
    }
    return units;
}

std::optional<std::string> from_utf16(std::u16string_view units) {
    std::string text;
    // One unit becomes at most three bytes, and a pair becomes four.
    text.reserve(units.size() * 3);
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t code_point = units[i];
        // A low half that follows a high one is consumed below, so one met here stands alone.
        if (is_low_surrogate(code_point)) return std::nullopt;
        if (code_point >= kHighSurrogates && code_point < kLowSurrogates) {
            ++i;
            // The end is checked first, since a high half may be the last unit.
            if (i == units.size() || !is_low_surrogate(units[i])) return std::nullopt;
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600.
            code_point = kFirstPairedCodePoint + ((code_point - kHighSurrogates) << 10) + (units[i] - kLowSurrogates);
        }
        append_utf8(text, code_point);
    }
    return text;
}

}  // namespace tarvel
