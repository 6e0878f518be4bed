#include "base/clock.h"

#include <gtest/gtest.h>

namespace tarvel {
namespace {

using namespace std::chrono_literals;
using std::chrono::days;

TEST(Clock, WritesUtcInWholeSecondsAndNothingBefore1970) {
    const WallTime epoch;
    for (const auto& [time, text] : {
             std::pair{epoch + days(20'000) + 23h + 59min + 59s + 999ms, "2024-10-04T23:59:59Z"},
             {epoch + 999ms, "1970-01-01T00:00:00Z"},
             {epoch - 1ms, "1970-01-01T00:00:00Z"},
             {epoch - days(3653) - 12h, "1970-01-01T00:00:00Z"},
         }) {
        EXPECT_EQ(utc_timestamp_text(time), text);
    }
}

}  // namespace
}  // namespace tarvel
