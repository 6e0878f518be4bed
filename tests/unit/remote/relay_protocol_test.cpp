#include "remote/relay_protocol.h"

#include <gtest/gtest.h>

namespace tarvel {
namespace {

TEST(RelayProtocol, TheAddressEscapesEveryValueAndTheLogShowsNoFormOfTheToken) {
    const RelayLogin login{"wss://relay.example/_relay//", "a+b&c=", "id/1", "我的 PC"};
    EXPECT_EQ(login.url(),
              "wss://relay.example/_relay/ws?token=a%2Bb%26c%3D&device_id=id%2F1"
              "&device_name=%E6%88%91%E7%9A%84%20PC&platform=windows");
    EXPECT_EQ(login.redacted("?token=a%2Bb%26c%3D refused a+b&c="), "?token=<redacted> refused <redacted>");
}

TEST(RelayProtocol, OnlyCommandsAreAnswered) {
    for (const char* other : {R"({"type":"CMD"})", R"(["cmd"])", R"({"type":"cmd"} x)", ""}) {
        EXPECT_FALSE(parse_relay_command(other)) << other;
    }
    const RelayCommand odd = parse_relay_command(R"({"type":"cmd","id":7})").value();
    EXPECT_EQ(odd.text, "");
    EXPECT_EQ(relay_result_message(odd, fail("no")), R"({"error":"no","id":"","ok":false,"type":"result"})");
}

}  // namespace
}  // namespace tarvel
