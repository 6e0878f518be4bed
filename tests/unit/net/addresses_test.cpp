#include <gtest/gtest.h>

#include "net/proxy.h"
#include "net/resolver.h"
#include "net/url.h"
#include "unit/support/results.h"

namespace tarvel::net {
namespace {

TEST(Url, IsTakenApart) {
    const Url url = parse_url("WSS://ada:p%40ss@[::1]/relay?device=1#top").value();
    EXPECT_EQ(url.scheme, "wss");
    EXPECT_EQ(url.password, "p@ss");
    EXPECT_EQ(url.host_without_brackets(), "::1");
    EXPECT_EQ(url.port_or_default(), 443);
    EXPECT_EQ(url.path, "/relay");
    EXPECT_EQ(url.query, "device=1");

    for (const auto* text : {"", "/api", "example.com", "http://", "http://a b/", "http://a:99999/", "file:///etc"}) {
        EXPECT_FALSE(parse_url(text)) << text;
    }
}

TEST(Url, AnOriginIsSchemeHostAndPort) {
    const Url origin = parse_url("https://example.com/a").value();
    EXPECT_TRUE(origin.same_origin(parse_url("https://EXAMPLE.com:443/b").value()));
    for (const auto* other : {"http://example.com:443/a", "https://example.com:444/a", "https://a.example.com/a"}) {
        EXPECT_FALSE(origin.same_origin(parse_url(other).value())) << other;
    }
}

TEST(NoProxy, NamesDomainsAddressesAndRanges) {
    const struct {
        const char* list;
        const char* host;
        bool matches;
    } cases[] = {
        {"*", "example.com", true},
        {"other.com , Example.COM", "gateway.example.com", true},
        {".example.com", "example.com", true},
        {"*.example.com", "a.b.example.com", true},
        {"example.com", "badexample.com", false},
        {",.,", "example.com.", false},
        {"127.0.0.1", "127.0.0.1:8080", true},
        {"0.0.1", "127.0.0.1", false},
        {"172.16.0.0/12", "172.31.255.1", true},
        {"172.16.0.0/12", "172.32.0.1", false},
        {"10.0.0.0/33", "10.0.0.0", false},
        {"::1", "[0:0::1]", true},
        {"fd00::/8", "[fd12::1]", true},
        {"0.0.0.0/0", "[::1]", false},
        {"a.com\tb.com  example.com.", "example.com", true},
        {"example.com:8080", "example.com:8080", true},
        {"example.com:8080", "example.com", false},
        {"example.com:443", "example.com", false},
        {"example.com:x", "example.com", false},
        {"127.0.0.1:80", "127.0.0.1", true},
        {"[::1]:8080", "[::1]:8080", true},
        {"[::1]:8080", "[::1]:8081", false},
        {"[::1]", "[::1]", true},
    };
    for (const auto& [list, host, matches] : cases) {
        EXPECT_EQ(no_proxy_matches(list, parse_url(std::string("http://") + host).value()), matches)
            << list << " " << host;
    }
}

TEST(Resolver, ListsEachAddressOnce) {
    EXPECT_EQ(must(resolve_host("127.0.0.1", 443)), std::vector<std::string>{"127.0.0.1"});
}

}  // namespace
}  // namespace tarvel::net
