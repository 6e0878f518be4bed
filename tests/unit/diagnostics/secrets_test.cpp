#include "diagnostics/secrets.h"

#include <gtest/gtest.h>

#include "diagnostics/network_report.h"
#include "unit/support/test_profile.h"

namespace tarvel {
namespace {

using Cases = std::initializer_list<std::pair<std::string_view, std::string_view>>;

TEST(Secrets, AreMaskedInMembersOfSoundAndBrokenJson) {
    const Cases cases = {
        {R"({"a":{"Access_Token" : "x\"y"},"api_key":"z"})",
         R"({"a":{"Access_Token" : "<redacted>"},"api_key":"<redacted>"})"},
        {R"({"token":12345,"b":1})", R"({"token":<redacted>,"b":1})"},
        {R"({"token":["]",{"x":"y"}],"b":1})", R"({"token":<redacted>,"b":1})"},
        {R"({"data":"{\"token\":\"x\"}"})", R"({"data":"{\"token\":\"<redacted>\"}"})"},
        {R"({token: 'x', "token":"cut off)", R"({token: '<redacted>', "token":"<redacted>")"},
        {R"({"message":"Invalid token: sk-unknown"})", R"({"message":"Invalid token: <redacted>"})"},
        {R"(invalid token: expired, "total_tokens":3)", R"(invalid token: expired, "total_tokens":3)"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(redact_token_members(text), expected);
}

TEST(Secrets, AreMaskedInProxyAddresses) {
    const Cases cases = {{"http://u:p@ss@h:1", "http://***@h:1"},
                         {"u:p@h:1", "***@h:1"},
                         {"u@http://h", "***@http://h"},
                         {"h:1", "h:1"}};
    for (const auto& [address, expected] : cases) EXPECT_EQ(redact_url_credentials(address), expected);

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
