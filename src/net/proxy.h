#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "net/url.h"

// Choosing a proxy. A request uses only the one that it is given: the client never looks at the environment itself.

namespace tarvel::net {

/// A variable of the environment that concerns proxies, in its two spellings. The upper-case one is read first.
struct ProxyVariable {
    std::string_view upper_case;
    std::string_view lower_case;
};

inline constexpr ProxyVariable kHttpProxy{"HTTP_PROXY", "http_proxy"};
inline constexpr ProxyVariable kHttpsProxy{"HTTPS_PROXY", "https_proxy"};
inline constexpr ProxyVariable kAllProxy{"ALL_PROXY", "all_proxy"};
inline constexpr ProxyVariable kNoProxy{"NO_PROXY", "no_proxy"};

/// Those that hold a proxy's address.
inline constexpr std::array kProxyAddressVariables{kHttpProxy, kHttpsProxy, kAllProxy};

/// The names to look up for `variables`, in their order, each in upper case before lower case.
std::vector<std::string_view> spellings(std::span<const ProxyVariable> variables);

/// A proxy's address, with its user name and password if it wants them.
using Proxy = Url;

/// Reads "[scheme://][user:password@]host[:port]". The scheme is "http" when none is given, and may also be "https" or
/// one of the SOCKS family. The password is from then on masked in all that is written.
std::optional<Proxy> parse_proxy(std::string_view address);

/// The proxy for a request to `url`: none when NO_PROXY names it, else the first of ALL_PROXY, HTTPS_PROXY and
/// HTTP_PROXY, each also in lower case, that holds a proxy's address.
std::optional<Proxy> default_proxy(std::string_view url);

/// Reads the proxies of the environment, so that their passwords are masked before any of them is used.
void remember_proxy_passwords();

/// The first of NO_PROXY and no_proxy that is not blank.
std::optional<std::string> no_proxy_list();

/// Whether a NO_PROXY list names `url`. Entries are separated by commas or white space: "*", a domain (which covers the
/// names below it, with or without a leading "." or "*."), an IP address, or a range such as "10.0.0.0/8". A domain or
/// an address may end in ":port" ("[::1]:8080" for IPv6), and then covers only that port.
bool no_proxy_matches(std::string_view list, const Url& url);

}  // namespace tarvel::net
