// Against the system's real store: the Credential Manager under Wine, and a keyring on a private bus.

#include "platform/credentials.h"

#include <gtest/gtest.h>

#include "platform/random.h"
#include "unit/support/results.h"

namespace tarvel {
namespace {

class Credentials : public testing::Test {
protected:
    void TearDown() override { EXPECT_TRUE(delete_credential(key)); }

    const std::string key = "test-" + random_hex(8);
};

TEST_F(Credentials, ASecretIsStoredReplacedAndDeleted) {
    EXPECT_EQ(must(read_credential(key)), std::nullopt);
    for (const char* value : {"令牌 😀", "", "second"}) {
        must(write_credential(key, value));
        EXPECT_EQ(must(read_credential(key)), value);
    }
    must(delete_credential(key));
    EXPECT_EQ(must(read_credential(key)), std::nullopt);
}

TEST_F(Credentials, TheLimitsCountBytesOfTheKeyAndCodeUnitsOfTheValue) {
    const std::string longest = std::string(1278, 'x') + "😀";
    must(write_credential(key, longest));
    EXPECT_EQ(error_of(write_credential(key, longest + "x")),
              "Attribute 'password encoded as UTF-16' is longer than platform limit of 2560 chars");
    EXPECT_EQ(must(read_credential(key)), longest);

    EXPECT_EQ(error_of(read_credential(std::string(514, 'k'))),
              "Attribute 'user' is longer than platform limit of 513 chars");
    EXPECT_FALSE(read_credential(key + '\0' + "another"));
}

}  // namespace
}  // namespace tarvel
