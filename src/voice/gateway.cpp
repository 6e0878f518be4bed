#include "voice/gateway.h"

#include "base/text.h"
#include "net/url.h"

namespace tarvel {
namespace {

bool is_loopback(std::string_view host) {
    const auto octets = split(host, '.');
    const auto is_octet = [](std::string_view text) { return parse_integer<std::uint8_t>(text).has_value(); };
    return host == "localhost" || host == "[::1]" ||
           (octets.size() == 4 && octets[0] == "127" && std::ranges::all_of(octets, is_octet));
}

}  // namespace

Result<std::string> normalize_voice_gateway(std::string_view address) {
    std::string text = net::join_url(trim(address), "");
    const auto url = net::parse_url(text);
    if (!url) return fail("voice gateway URL 无效");
    const bool safe = url->scheme == "https" || (url->scheme == "http" && is_loopback(url->host));
    if (!safe || text.find_first_of("@?#") != text.npos || !is_one_of(url->path, {"/", "/v1"})) {
        return fail("voice gateway 必须是 HTTPS origin 或 /v1（仅 localhost 可用 HTTP）");
    }
    if (url->path == "/v1" && text.ends_with("/v1")) text.resize(text.size() - 3);
    return text;
}

}  // namespace tarvel
