#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Text is UTF-8 throughout the program. "White space" means the Unicode White_Space property.
// A returned view points into the argument.

namespace tarvel {

std::string_view trim_start(std::string_view text);
std::string_view trim_end(std::string_view text);
std::string_view trim(std::string_view text);
bool is_blank(std::string_view text);
bool contains_white_space(std::string_view text);

/// The offset of the first white space, or `npos`.
std::size_t find_white_space(std::string_view text);

constexpr bool is_ascii_digit(char c) {
    return c >= '0' && c <= '9';
}

constexpr bool is_ascii_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr bool is_ascii_alphanumeric(char c) {
    return is_ascii_digit(c) || is_ascii_letter(c);
}

std::string ascii_lower(std::string_view text);
bool equals_ignoring_ascii_case(std::string_view a, std::string_view b);

/// What follows `prefix`, or nullopt when `text` does not begin with it.
std::optional<std::string_view> strip_prefix(std::string_view text, std::string_view prefix);

/// `text` from its first byte that is not one of `skipped`.
std::string_view skip_any(std::string_view text, std::string_view skipped);

/// The pieces between the separators, empty ones included. Never an empty list.
std::vector<std::string_view> split(std::string_view text, char separator);

/// The pieces between runs of white space.
std::vector<std::string_view> split_words(std::string_view text);

/// The lines, without their "\n" or "\r\n". A final line break opens no further line.
std::vector<std::string_view> split_lines(std::string_view text);

std::string replace_all(std::string_view text, std::string_view from, std::string_view to);

template <class Texts>
std::string join(const Texts& texts, std::string_view separator) {
    std::string joined;
    std::string_view before;
    for (const auto& text : texts) {
        joined.append(std::exchange(before, separator)).append(text);
    }
    return joined;
}

/// Whether `text` is exactly one of `choices`.
template <class Texts = std::initializer_list<std::string_view>>
bool is_one_of(std::string_view text, const Texts& choices) {
    return std::ranges::find(choices, text) != std::ranges::end(choices);
}

inline bool contains_any(std::string_view text, std::initializer_list<std::string_view> words) {
    return std::ranges::any_of(words, [&](std::string_view word) { return text.contains(word); });
}

/// The number that the whole of `text` spells, if it fits. No blanks and no "+".
template <class Integer>
std::optional<Integer> parse_integer(std::string_view text, int base = 10) {
    Integer value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

/// Decimal digits with at most one "+" before them, if they fit.
std::optional<std::uint64_t> parse_u64_text(std::string_view text);

}  // namespace tarvel
