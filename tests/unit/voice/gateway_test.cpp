/*
 * Checks which gateway addresses are accepted, and to what origin they are reduced.
 */
#include "voice/gateway.h"

#include <gtest/gtest.h>

#include "unit/support/results.h"

namespace tarvel {
namespace {

TEST(VoiceGateway, TheTokenGoesOnlyToAnHttpsOriginOrToThisMachine) {
    EXPECT_EQ(must(normalize_voice_gateway(" https://gw.example:8443/v1// ")), "https://gw.example:8443");
    for (const char* origin : {"http://localhost", "http://127.0.0.2:80", "http://[::1]", "https://v1"}) {
        EXPECT_EQ(must(normalize_voice_gateway(origin)), origin);
    }
    // The second address merely begins like a loopback one, so comparing prefixes would let plain
    // HTTP out to another host.
    for (const char* address : {"http://gw.example", "http://127.0.0.1.evil.example", "https://u@gw.example",
                                "https://gw.example/api", "https://gw.example?q", "https://gw.example/v1#f"}) {
        EXPECT_TRUE(error_of(normalize_voice_gateway(address)).starts_with("voice gateway 必须是")) << address;
    }
    EXPECT_EQ(error_of(normalize_voice_gateway("gw.example")), "voice gateway URL 无效");
}

}  // namespace
}  // namespace tarvel
