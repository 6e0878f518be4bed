#include "diagnostics/secrets.h"

#include <gtest/gtest.h>

#include "diagnostics/network_report.h"
#include "unit/support/test_profile.h"

namespace tarvel {
namespace {

using Cases = std::initializer_list<std::pair<std::string_view, std::string_view>>;

TEST(Secrets, AreMaskedInProxyAddresses) {
    TestProfile profile;
    profile.set_env("https_proxy", "u:p@h:1");
    EXPECT_EQ(Secrets{}.hide("via u:p@h:1, u:p@h:1"), "via ***@h:1, ***@h:1");
}

TEST(Secrets, AreMaskedInTheSystemsProxySettings) {
    const Cases cases = {
        {"    ProxyEnable    REG_DWORD    0x1", "ProxyEnable REG_DWORD 0x1"},
        {"ProxyServer REG_SZ ", "ProxyServer REG_SZ"},
        {"ProxyServer REG_SZ u:p w@h:1", "ProxyServer REG_SZ ***@h:1"},
        {"ProxyServer REG_SZ http=u:p;w@a:1;https=http://u:p@b:2",
         "ProxyServer REG_SZ http=***@a:1;https=http://***@b:2"},
        {"AutoConfigURL REG_SZ http://u:p@h/a.pac?user=a@b&key=s", "AutoConfigURL REG_SZ http://***@h/a.pac"},
    };
    for (const auto& [row, expected] : cases) EXPECT_EQ(describe_proxy_setting(row), expected);
}

}  // namespace
}  // namespace tarvel
