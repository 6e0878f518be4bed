/*
 * Checks the version ordering in both directions, for pairs that differ and for pairs that tie.
 */
#include "base/version.h"

#include <gtest/gtest.h>

namespace tarvel {
namespace {

TEST(Version, ComparesNumberByNumber) {
    for (const auto& [older, newer] : {std::pair{"0.9.0", "0.10.0"}, {"x", "0.0.1"}, {"0.153.4-alpha.2", "0.153.1"}}) {
        EXPECT_TRUE(is_older_version(older, newer)) << older;
        EXPECT_FALSE(is_older_version(newer, older)) << older;
    }
    // 18446744073709551616 is 2^64, one past the unsigned 64-bit range, and ties with the empty
    // text.
    for (const auto& [a, b] : {std::pair{"1.2", "1.2.0"}, {"+1.0", "1"}, {"1.-1", "1"}, {"18446744073709551616", ""}}) {
        EXPECT_FALSE(is_older_version(a, b) || is_older_version(b, a)) << a;
    }
}

}  // namespace
}  // namespace tarvel
