#include <map>

#include <gtest/gtest.h>

#include "diagnostics/gateway_proxy.h"
#include "diagnostics/network_report.h"
#include "unit/support/test_profile.h"

namespace tarvel {
namespace {

std::string proxy_for(std::string_view url, const std::map<std::string, std::string>& variables) {
    TestProfile profile;
    for (const auto& [name, value] : variables) profile.set_env(name, value);
    const auto proxy = select_gateway_proxy(url);
    if (!proxy) return proxy.error();
    return *proxy ? fmt::format("{}:{}", (*proxy)->host, (*proxy)->port_or_default()) : "direct";
}

TEST(GatewayProxy, FollowsTheSchemeAndTheExclusions) {
    EXPECT_EQ(proxy_for("https://gw.test", {{"HTTP_PROXY", "a"}}), "direct");
    EXPECT_EQ(proxy_for("http://gw.test", {{"HTTP_PROXY", "a"}, {"ALL_PROXY", "b"}}), "a:80");
    EXPECT_EQ(proxy_for("https://gw.test", {{"HTTPS_PROXY", " "}, {"all_proxy", "http://u:p@b:2"}}), "b:2");
    EXPECT_EQ(proxy_for("https://gw.test", {{"HTTPS_PROXY", "socks5://a"}, {"no_proxy", "x, .test"}}), "direct");
}

TEST(GatewayProxy, NamesWhatItCannotUse) {
    for (const auto* value : {"socks5://u:p@a", "https://a", "http://"}) {
        EXPECT_EQ(proxy_for("https://gw.test", {{"HTTPS_PROXY", value}}),
                  "HTTPS_PROXY is malformed or uses an unsupported proxy scheme");
    }
    EXPECT_EQ(proxy_for("chatgpt-native", {}), "gateway URL is invalid");
    EXPECT_EQ(proxy_for("ftp://gw.test", {}), "gateway URL uses an unsupported scheme");
}

TEST(NetworkReport, NamesTheFirstKindOfFailureThatFits) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Could not resolve host: timeout", "DNS resolution failed"},
        {"SSL connection timeout", "timeout"},
        {"OpenSSL: Connection reset by peer", "connection reset"},
        {"SSL certificate problem", "TLS/certificate error"},
        {"Connection refused", "connection refused"},
        {"Empty reply from server", "other"},
    };
    for (const auto& [error, kind] : cases) EXPECT_EQ(classify_network_error(error, Language("en")), kind);
}

}  // namespace
}  // namespace tarvel
