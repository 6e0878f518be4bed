#include "base/encoding.h"

#include <fmt/core.h>

#include "base/text.h"
#include "base/unicode.h"

namespace tarvel {

std::string to_hex(std::string_view bytes) {
    std::string hex;
    for (const char byte : bytes) hex += fmt::format("{:02x}", static_cast<unsigned char>(byte));
    return hex;
}

std::string percent_encode(std::string_view text) {
    std::string encoded;
    for (const char c : text) {
        if (is_ascii_alphanumeric(c) || std::string_view("-._~").contains(c)) {
            encoded += c;
        } else {
            encoded += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        }
    }
    return encoded;
}

std::string percent_decode(std::string_view text) {
    std::string bytes;
    while (!text.empty()) {
        const bool escaped = text.size() >= 3 && text[0] == '%';
        const auto byte = escaped ? parse_integer<unsigned char>(text.substr(1, 2), 16) : std::nullopt;
        bytes += byte ? static_cast<char>(*byte) : text[0];
        text.remove_prefix(byte ? 3 : 1);
    }
    return lossy_utf8(bytes);
}

}  // namespace tarvel
