#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// A "character" is a Unicode scalar value.

namespace tarvel {

struct Character {
    char32_t code_point;  ///< U+FFFD for bytes that are not valid UTF-8.
    std::size_t size;     ///< In bytes, at least 1.
    bool valid;
};

/// Decodes the start of `text`, which must not be empty.
Character first_character(std::string_view text);

constexpr bool is_continuation_byte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

bool is_white_space(char32_t code_point);

/// Letters, marks, numbers, punctuation, symbols and the ASCII blank.
bool is_printable(char32_t code_point);

/// Character by character, by Unicode's simple mapping.
std::string upper_case(std::string_view text);

/// Of any script.
bool is_letter_or_digit(char32_t code_point);

bool is_valid_utf8(std::string_view bytes);

/// `bytes` with every invalid sequence replaced by U+FFFD.
std::string lossy_utf8(std::string_view bytes);

/// Character by character, for every script.
std::string to_upper_case(std::string_view text);

std::size_t count_characters(std::string_view text);

/// The first `count` characters, or all of a shorter text.
std::string_view first_characters(std::string_view text, std::size_t count);

/// Invalid sequences become U+FFFD.
std::u16string to_utf16(std::string_view text);

/// Nullopt when `units` holds half a surrogate pair.
std::optional<std::string> from_utf16(std::u16string_view units);

}  // namespace tarvel
