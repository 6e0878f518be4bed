#include "base/spelled_secrets.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/text.h"
#include "base/unicode.h"

namespace tarvel {
namespace {

/// How deep one spelling may stand inside another, as JSON in a string of JSON in a URL's query.
constexpr std::size_t kDeepestSpelling = 3;

/// Where a byte of a decoded text stood in the text as it was given.
struct Origin {
    std::size_t begin;
    std::size_t end;
};

/// A text as one decoding or more read it. A decoding drops an escape that the end of the text cuts short, so the end
/// of every reading stands for the end of the text.
struct Reading {
    std::string bytes;
    /// One for each byte; none while the text is read as it was given.
    std::vector<Origin> origins;
    /// Read as a form is, with a space for "+".
    bool in_form = false;

    Origin origin(std::size_t at) const { return origins.empty() ? Origin{at, at + 1} : origins[at]; }
};

/// Builds one reading from another. It gives none when it would read the same.
class Decoding {
public:
    explicit Decoding(const Reading& from) : from_(from) {
        to_.in_form = from.in_form;
        to_.bytes.reserve(from.bytes.size());
        to_.origins.reserve(from.bytes.size());
    }

    /// Takes the bytes from `begin` to `end` as they are.
    void keep(std::size_t begin, std::size_t end) {
        to_.bytes.append(from_.bytes, begin, end - begin);
        for (std::size_t at = begin; at < end; ++at) to_.origins.push_back(from_.origin(at));
    }

    /// `meant` stands for the `size` bytes at `at`.
    void decode(std::size_t at, std::size_t size, std::string_view meant) {
        const Origin origin{from_.origin(at).begin, from_.origin(at + size - 1).end};
        for (const char byte : meant) {
            to_.bytes.push_back(byte);
            to_.origins.push_back(origin);
        }
        changed_ = true;
    }

    void drop_the_rest() { changed_ = true; }

    void read_as_form() {
        to_.in_form = true;
        changed_ = true;
    }

    std::optional<Reading> done() && {
        if (!changed_) return std::nullopt;
        if (to_.in_form) std::ranges::replace(to_.bytes, '+', ' ');
        return std::move(to_);
    }

private:
    const Reading& from_;
    Reading to_;
    bool changed_ = false;
};

bool is_hex(char c) {
    return is_ascii_digit(c) || ('a' <= (c | 0x20) && (c | 0x20) <= 'f');
}

bool is_high_surrogate(char16_t unit) {
    return 0xD800 <= unit && unit < 0xDC00;
}

struct Escape {
    std::string meant;
    std::size_t size;
};

/// The UTF-16 unit of the "\uXXXX" that `text` begins with.
std::optional<char16_t> escaped_unit(std::string_view text) {
    if (text.size() < 6 || !text.starts_with("\\u") || !std::ranges::all_of(text.substr(2, 4), is_hex)) {
        return std::nullopt;
    }
    return parse_integer<std::uint16_t>(text.substr(2, 4), 16).transform([](auto unit) { return char16_t(unit); });
}

/// The escape of JSON that `text` begins with. A character beyond the first plane takes two "\u".
std::optional<Escape> json_escape(std::string_view text) {
    constexpr std::string_view kLetters = "\"\\/bfnrt";
    constexpr std::string_view kMeant = "\"\\/\b\f\n\r\t";
    if (text.size() < 2 || text[0] != '\\') return std::nullopt;
    if (const std::size_t letter = kLetters.find(text[1]); letter != kLetters.npos) {
        return Escape{std::string(1, kMeant[letter]), 2};
    }
    const auto unit = escaped_unit(text);
    if (!unit) return std::nullopt;
    if (const auto low = escaped_unit(text.substr(6)); low && is_high_surrogate(*unit)) {
        if (auto pair = from_utf16(std::u16string{*unit, *low})) return Escape{*std::move(pair), 12};
    }
    return from_utf16(std::u16string(1, *unit)).transform([](std::string meant) {
        return Escape{std::move(meant), 6};
    });
}

/// Whether `rest`, which ends the text, is as much of a "\uXXXX" as was left before a cut.
bool is_cut_unit(std::string_view rest) {
    return rest.size() < 6 && std::string_view("\\u").starts_with(rest.substr(0, 2)) &&
           std::ranges::all_of(rest.substr(std::min<std::size_t>(rest.size(), 2)), is_hex);
}

bool is_cut_json_escape(std::string_view rest) {
    const auto unit = escaped_unit(rest);
    return is_cut_unit(rest) || (unit && is_high_surrogate(*unit) && is_cut_unit(rest.substr(6)));
}

/// The escape of a URL that `text` begins with.
std::optional<Escape> percent_escape(std::string_view text) {
    if (text.size() < 3 || !std::ranges::all_of(text.substr(1, 2), is_hex)) return std::nullopt;
    return Escape{std::string(1, char(*parse_integer<std::uint8_t>(text.substr(1, 2), 16))), 3};
}

bool is_cut_percent_escape(std::string_view rest) {
    return rest.size() < 3 && std::ranges::all_of(rest.substr(1), is_hex);
}

/// Decodes each escape that begins with `mark`, as `escape_at_start` reads it; one that the end of the text cuts short
/// goes.
std::optional<Reading> read_escapes(Decoding& decoding, std::string_view bytes, char mark,
                                    std::optional<Escape> (*escape_at_start)(std::string_view),
                                    bool (*is_cut)(std::string_view)) {
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t escape_at = std::min(bytes.find(mark, at), bytes.size());
        decoding.keep(at, escape_at);
        const std::string_view rest = bytes.substr(escape_at);
        if (rest.empty()) break;
        if (const auto escape = escape_at_start(rest)) {
            decoding.decode(escape_at, escape->size, escape->meant);
            at = escape_at + escape->size;
        } else if (is_cut(rest)) {
            decoding.drop_the_rest();
            break;
        } else {
            decoding.keep(escape_at, escape_at + 1);
            at = escape_at + 1;
        }
    }
    return std::move(decoding).done();
}

std::optional<Reading> read_json_escapes(const Reading& from) {
    if (!from.bytes.contains('\\')) return std::nullopt;
    Decoding decoding(from);
    return read_escapes(decoding, from.bytes, '\\', json_escape, is_cut_json_escape);
}

std::optional<Reading> read_percent_escapes(const Reading& from) {
    if (!from.bytes.contains('%') && !from.bytes.contains('+')) return std::nullopt;
    Decoding decoding(from);
    decoding.read_as_form();
    return read_escapes(decoding, from.bytes, '%', percent_escape, is_cut_percent_escape);
}

/// The text as given, and as each chain of decodings reads it that reads it otherwise.
std::vector<Reading> readings_of(std::string_view text) {
    std::vector<Reading> readings{{.bytes = std::string(text)}};
    for (std::size_t depth = 0, first = 0; depth < kDeepestSpelling; ++depth) {
        const std::size_t end = readings.size();
        for (std::size_t at = first; at < end; ++at) {
            for (const auto read : {read_json_escapes, read_percent_escapes}) {
                auto decoded = read(readings[at]);
                // Two chains often come to the same: JSON's escapes and then a URL's, or the other way round.
                if (decoded && std::ranges::none_of(readings, [&](const Reading& reading) {
                        return reading.bytes == decoded->bytes && reading.in_form == decoded->in_form;
                    })) {
                    readings.push_back(*std::move(decoded));
                }
            }
        }
        first = end;
    }
    return readings;
}

void find_in(const Reading& reading, std::size_t text_size, const SoughtSecret& secret,
             std::vector<SecretSpan>& spans) {
    const std::string_view bytes = reading.bytes;
    const std::string_view value = reading.in_form ? secret.in_form : secret.value;
    const auto add = [&](std::size_t at, std::size_t size) {
        const std::size_t end = at + size == bytes.size() ? text_size : reading.origin(at + size - 1).end;
        spans.push_back({reading.origin(at).begin, end});
    };
    for (std::size_t at = 0; (at = bytes.find(value, at)) != bytes.npos; at += value.size()) add(at, value.size());

    if (secret.cut_size == 0) return;
    // What the end of the text holds of a secret whose rest was cut off.
    const std::string_view start = value.substr(0, secret.cut_size);
    for (std::size_t at = bytes.size() - std::min(bytes.size(), value.size() - 1);
         (at = bytes.find(start, at)) != bytes.npos; ++at) {
        if (value.starts_with(bytes.substr(at))) return add(at, bytes.size() - at);
    }
}

}  // namespace

SoughtSecret sought_secret(std::string value) {
    std::string in_form = value;
    std::ranges::replace(in_form, '+', ' ');
    const std::string_view start = first_characters(value, kShortestCutSecret);
    const std::size_t cut_size = start.size() < value.size() ? start.size() : 0;
    return {std::move(value), std::move(in_form), cut_size};
}

void find_spelled_secrets(std::string_view text, std::span<const SoughtSecret> secrets,
                          std::vector<SecretSpan>& spans) {
    if (secrets.empty()) return;
    for (const Reading& reading : readings_of(text)) {
        for (const SoughtSecret& secret : secrets) {
            if (!secret.value.empty()) find_in(reading, text.size(), secret, spans);
        }
    }
}

std::string without_spelled_secrets(std::string_view text, std::span<const SoughtSecret> secrets) {
    std::vector<SecretSpan> spans;
    find_spelled_secrets(text, secrets, spans);
    return without_spans(text, std::move(spans));
}

}  // namespace tarvel
