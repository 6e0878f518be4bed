#pragma once

#include <optional>
#include <string_view>

#include "net/url.h"

// Choosing a proxy. A request uses only the one that it is given: the client never looks at the environment itself.

namespace tarvel::net {

/// A proxy's address, with its user name and password if it wants them.
using Proxy = Url;

/// Reads "[scheme://][user:password@]host[:port]". The scheme is "http" when none is given, and may also be "https" or
/// one of the SOCKS family.
std::optional<Proxy> parse_proxy(std::string_view address);

/// The first of ALL_PROXY, HTTPS_PROXY and HTTP_PROXY, each also in lower case, that holds a proxy's address.
/// It is meant for every address alike: NO_PROXY plays no part.
std::optional<Proxy> default_proxy();

/// Whether a NO_PROXY list names the host of `url`. Entries are separated by commas: "*", a domain (which covers the
/// names below it, with or without a leading "." or "*."), an IP address, or a range such as "10.0.0.0/8".
bool no_proxy_matches(std::string_view list, const Url& url);

}  // namespace tarvel::net
