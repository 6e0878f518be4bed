#include "app/long_commands.h"

#include <gtest/gtest.h>

namespace tarvel {
namespace {

TEST(CommandResultEvent, TheReducedShapeLeavesOutWhatDoesNotApply) {
    const auto text = [](const host::Answer& outcome, ReplyShape shape) {
        return json_text(command_result_event("r", outcome, shape));
    };
    EXPECT_EQ(text(Json(1), ReplyShape::full), R"({"data":1,"error":null,"ok":true,"req_id":"r"})");
    EXPECT_EQ(text(fail("no"), ReplyShape::full), R"({"data":null,"error":"no","ok":false,"req_id":"r"})");
    EXPECT_EQ(text(Json(), ReplyShape::reduced), R"({"data":null,"ok":true,"req_id":"r"})");
    EXPECT_EQ(text(fail("no"), ReplyShape::reduced), R"({"error":"no","ok":false,"req_id":"r"})");
}

}  // namespace
}  // namespace tarvel
