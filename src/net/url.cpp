/*
 * Splits, resolves and joins addresses. parse_url and resolve_url feed libcurl's URL API through
 * UrlParser; parse_url then copies the parts into a Url, scheme and host in lower case, so that
 * same_origin can compare them as they stand.
 */
#include "net/url.h"

#include <memory>

#include <curl/curl.h>

#include "base/encoding.h"
#include "base/text.h"

namespace tarvel::net {
namespace {

class UrlParser {
public:
    /// Takes any scheme. A second address is taken relative to the first.
    bool read(std::string_view text) {
        // c_str() would end at a NUL, and the rest of the address would go unnoticed.
        if (text.contains('\0')) return false;
        return curl_url_set(handle_.get(), CURLUPART_URL, std::string(text).c_str(), CURLU_NON_SUPPORT_SCHEME) ==
               CURLUE_OK;
    }

    std::optional<std::string> part(CURLUPart which) const {
        char* text = nullptr;
        if (curl_url_get(handle_.get(), which, &text, 0) != CURLUE_OK) return std::nullopt;
        // The text was allocated by libcurl, and is freed after the return value has copied it.
        const std::unique_ptr<char, decltype(&curl_free)> owned(text, curl_free);
        return text;
    }

private:
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle_{curl_url(), curl_url_cleanup};
};

}  // namespace

std::uint16_t Url::port_or_default() const {
    return port.value_or(is_one_of(scheme, {"https", "wss"}) ? 443 : 80);
}

std::string_view Url::host_without_brackets() const {
    const std::string_view name = host;
    return name.starts_with('[') ? name.substr(1, name.size() - 2) : name;
}

bool Url::same_origin(const Url& other) const {
    return scheme == other.scheme && host == other.host && port_or_default() == other.port_or_default();
}

std::optional<Url> parse_url(std::string_view text) {
    UrlParser parser;
    if (!parser.read(text)) return std::nullopt;
    const auto part = [&](CURLUPart which) { return parser.part(which).value_or(""); };
    // Some schemes do without a host, "file" for one, and such addresses end here.
    if (part(CURLUPART_HOST).empty()) return std::nullopt;
    return Url{
        .scheme = ascii_lower(part(CURLUPART_SCHEME)),
        .user = percent_decode(part(CURLUPART_USER)),
        .password = percent_decode(part(CURLUPART_PASSWORD)),
        .host = ascii_lower(part(CURLUPART_HOST)),
        .port = parse_integer<std::uint16_t>(part(CURLUPART_PORT)),
        .path = part(CURLUPART_PATH),
        .query = parser.part(CURLUPART_QUERY),
    };
}

std::optional<std::string> resolve_url(std::string_view base, std::string_view reference) {
    UrlParser parser;
    if (!parser.read(base) || !parser.read(reference)) return std::nullopt;
    return parser.part(CURLUPART_URL);
}

std::string join_url(std::string_view base, std::string_view path) {
    while (base.ends_with('/')) base.remove_suffix(1);
    return std::string(base).append(path);
}

}  // namespace tarvel::net
