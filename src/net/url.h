#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvel::net {

/// An absolute address with a host, taken apart.
struct Url {
    std::string scheme;    ///< In lower case.
    std::string user;      ///< Decoded, and empty when there is none.
    std::string password;  ///< Likewise.
    std::string host;      ///< In lower case. An IPv6 address keeps its brackets.
    std::optional<std::uint16_t> port;
    std::string path;  ///< Begins with "/".
    std::optional<std::string> query;

    /// `port`, else 443 for "https" and "wss", else 80.
    std::uint16_t port_or_default() const;

    /// `host` as a resolver wants it.
    std::string_view host_without_brackets() const;

    /// Whether scheme, host and port are the same.
    bool same_origin(const Url& other) const;
};

/// Nullopt unless `text` has a scheme, which may be any, and a host.
std::optional<Url> parse_url(std::string_view text);

/// Where `reference`, which may be relative, leads from `base`.
std::optional<std::string> resolve_url(std::string_view base, std::string_view reference);

/// `base` without its trailing slashes, then `path`. Nothing is checked or escaped.
std::string join_url(std::string_view base, std::string_view path);

}  // namespace tarvel::net
