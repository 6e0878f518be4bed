/*
 * Picks a proxy from the environment and decides which hosts go without one. default_proxy asks
 * no_proxy_matches first, and then walks the proxy variables until parse_proxy accepts an address.
 * An exclusion list is cut into entries, and each is compared by address bytes or by domain
 * suffix, depending on whether the URL's host is an IP address.
 */
#include "net/proxy.h"

#include <algorithm>
#include <memory>

#include <openssl/x509v3.h>

#include "base/known_secrets.h"
#include "base/text.h"
#include "platform/environment.h"

namespace tarvel::net {
namespace {

constexpr std::uint16_t kSocksPort = 1080;

/// The 4 or 16 bytes of an IP address.
std::optional<std::string> address_bytes(std::string_view text) {
    if (text.starts_with('[') && text.ends_with(']')) text = text.substr(1, text.size() - 2);
    // Only lower-case hex digits pass: parse_url and entry_matches lower their text beforehand. A
    // NUL is turned away here too, so c_str() below cannot cut the text short.
    if (text.find_first_not_of("0123456789abcdef.:") != std::string_view::npos) return std::nullopt;
    const std::unique_ptr<ASN1_OCTET_STRING, decltype(&ASN1_OCTET_STRING_free)> parsed(
        a2i_IPADDRESS(std::string(text).c_str()), ASN1_OCTET_STRING_free);
    if (!parsed) return std::nullopt;
    return std::string(parsed->data, parsed->data + parsed->length);
}

bool is_in_range(std::string_view address, std::string_view range) {
    const auto pieces = split(range, '/');
    const auto network = address_bytes(pieces.front());
    // Unequal sizes mean IPv4 against IPv6, which never match.
    if (!network || network->size() != address.size()) return false;
    const std::size_t all_bits = address.size() * 8;
    const auto bits = pieces.size() == 1 ? all_bits : parse_integer<std::size_t>(pieces.back());
    if (!bits || *bits > all_bits) return false;
    for (std::size_t bit = 0; bit < *bits; ++bit) {
        if ((address[bit / 8] ^ (*network)[bit / 8]) & (0x80 >> bit % 8)) return false;
    }
    return true;
}

bool is_in_domain(std::string_view host, std::string_view domain) {
    domain = strip_prefix(domain, "*.").value_or(domain);
    domain = strip_prefix(domain, ".").value_or(domain);
    // A name may be written with the root's final dot.
    if (host.ends_with('.')) host.remove_suffix(1);
    if (domain.ends_with('.')) domain.remove_suffix(1);
    // The dot put before the domain keeps "notexample.com" out of "example.com". A domain of
    // nothing but "*." or "." is empty by now and covers nothing.
    return !domain.empty() && (host == domain || host.ends_with("." + std::string(domain)));
}

struct NoProxyEntry {
    std::string_view host;
    std::optional<std::uint16_t> port;
};

/// A port follows a name, an IPv4 address or a bracketed IPv6 address; a bare IPv6 address has colons of its own.
/// Nullopt for a port that cannot be read: such an entry covers nothing.
std::optional<NoProxyEntry> read_entry(std::string_view entry) {
    const std::size_t colon = entry.rfind(':');
    const bool bracketed = entry.starts_with('[');
    // In "[::1]:8080" the last colon follows the bracket, so 8080 is the port. In "[::1]" it
    // follows another colon, and in "::1" it is not the first one, so both are taken whole.
    if (colon == std::string_view::npos || (bracketed ? entry[colon - 1] != ']' : entry.find(':') != colon)) {
        return NoProxyEntry{entry, std::nullopt};
    }
    const auto port = parse_integer<std::uint16_t>(entry.substr(colon + 1));
    if (!port) return std::nullopt;
    return NoProxyEntry{entry.substr(0, colon), port};
}

bool entry_matches(std::string_view written, const Url& url, const std::optional<std::string>& address) {
    const std::string text = ascii_lower(written);
    if (text == "*") return true;
    // The entry's host is a view into `text`, which must outlive it.
    const auto entry = read_entry(text);
    if (!entry || (entry->port && *entry->port != url.port_or_default())) return false;
    // No name is resolved here: a host name is never held against a range.
    return address ? is_in_range(*address, entry->host) : is_in_domain(url.host, entry->host);
}

}  // namespace

std::vector<std::string_view> spellings(std::span<const ProxyVariable> variables) {
    std::vector<std::string_view> names;
    for (const auto& variable : variables) names.insert(names.end(), {variable.upper_case, variable.lower_case});
    return names;
}

std::optional<Proxy> parse_proxy(std::string_view address) {
    auto proxy = parse_url(address.contains("://") ? std::string(address) : "http://" + std::string(address));
    if (proxy) {
        // Comes before the scheme is checked, so that the password is masked even if the address
        // is then refused.
        remember_secret(fmt::format("proxy {}@{}:{}", proxy->user, proxy->host, proxy->port_or_default()),
                        proxy->password);
    }
    if (!proxy || is_one_of(proxy->scheme, {"http", "https"})) return proxy;
    if (!is_one_of(proxy->scheme, {"socks", "socks4", "socks4a", "socks5", "socks5h"})) return std::nullopt;
    if (proxy->scheme == "socks") proxy->scheme = "socks5";
    // Set here because port_or_default() would give 80 for a SOCKS scheme.
    proxy->port = proxy->port.value_or(kSocksPort);
    return proxy;
}

std::optional<Proxy> default_proxy(std::string_view url) {
    const auto target = parse_url(url);
    const auto exclusions = no_proxy_list();
    if (target && exclusions && no_proxy_matches(*exclusions, *target)) return std::nullopt;
    for (const std::string_view name : spellings(std::array{kAllProxy, kHttpsProxy, kHttpProxy})) {
        // The target's scheme plays no part: HTTP_PROXY also serves an https address if the
        // variables before it yield nothing.
        if (auto proxy = parse_proxy(env_var(name).value_or(""))) return proxy;
    }
    return std::nullopt;
}

void remember_proxy_passwords() {
    for (const std::string_view name : spellings(kProxyAddressVariables))
        std::ignore = parse_proxy(env_var(name).value_or(""));
}

std::optional<std::string> no_proxy_list() {
    for (const std::string_view name : spellings(std::array{kNoProxy})) {
        if (auto list = env_var(name); list && !is_blank(*list)) return list;
    }
    return std::nullopt;
}

bool no_proxy_matches(std::string_view list, const Url& url) {
    const auto address = address_bytes(url.host);
    return std::ranges::any_of(split(list, ','), [&](std::string_view piece) {
        return std::ranges::any_of(split_words(piece),
                                   [&](std::string_view entry) { return entry_matches(entry, url, address); });
    });
}

}  // namespace tarvel::net
