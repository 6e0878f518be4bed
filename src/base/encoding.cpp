#include "base/encoding.h"

#include <algorithm>

#include <fmt/core.h>
#include <openssl/evp.h>

#include "base/text.h"
#include "base/unicode.h"

namespace tarvel {
namespace {

bool is_base64_digit(char c) {
    return is_ascii_alphanumeric(c) || c == '+' || c == '/';
}

}  // namespace

std::string to_hex(std::string_view bytes) {
    std::string hex;
    for (const char byte : bytes) hex += fmt::format("{:02x}", static_cast<unsigned char>(byte));
    return hex;
}

std::string to_base64(std::string_view bytes) {
    std::string text((bytes.size() + 2) / 3 * 4, '\0');
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), reinterpret_cast<const unsigned char*>(bytes.data()),
                    static_cast<int>(bytes.size()));
    return text;
}

std::optional<std::string> from_base64(std::string_view text) {
    // OpenSSL lets blanks and misplaced padding through, and counts padding as data.
    const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
    if (text.size() % 4 != 0 || !std::ranges::all_of(text.substr(0, text.size() - padding), is_base64_digit)) {
        return std::nullopt;
    }
    std::string bytes(text.size() / 4 * 3, '\0');
    EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()), reinterpret_cast<const unsigned char*>(text.data()),
                    static_cast<int>(text.size()));
    bytes.resize(bytes.size() - padding);
    return bytes;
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
