#include <gtest/gtest.h>

#include "base/json_read.h"
#include "unit/support/results.h"

namespace tarvel {
namespace {

std::string nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(Json, LimitsNestingButNotBracketsInStrings) {
    EXPECT_TRUE(parse_json(nested(128)));
    EXPECT_EQ(error_of(parse_json(nested(1'000'000))), "JSON is nested more than 128 levels deep");
    EXPECT_TRUE(parse_json(R"(["\")" + std::string(200, '[') + R"("])"));
}

TEST(Json, AnErrorSaysWhereAndQuotesNothing) {
    EXPECT_EQ(error_of(parse_json("{\n \"token\": sk-secret}")), "invalid JSON at line 2 column 11");
    EXPECT_FALSE(parse_json(std::string("{}\0rest", 7)));
    EXPECT_FALSE(parse_json("1e999"));
}

TEST(Json, ReadMembersAreSortedAndBuiltOnesKeepTheirOrder) {
    EXPECT_EQ(json_text(must(parse_json(R"({"b":{"z":1,"y":2},"a":"中"})"))), R"({"a":"中","b":{"y":2,"z":1}})");
    const Json built{{"b", std::optional<int>()}, {"a", "\xFF"}};
    EXPECT_EQ(json_text(built), "{\"b\":null,\"a\":\"\ufffd\"}");
    EXPECT_EQ(with_sorted_members(built).begin().key(), "a");
}

TEST(Json, TypedReadingIsStrict) {
    EXPECT_EQ(must(parse_json_as<std::uint64_t>("18446744073709551615")), UINT64_MAX);
    for (const char* text : {"-1", "1.0", "1e2", "\"1\"", "18446744073709551616", "null"}) {
        EXPECT_FALSE(parse_json_as<std::uint64_t>(text)) << text;
    }
    const Json record = must(parse_json(R"({"list":["a",1],"none":null})"));
    EXPECT_EQ(error_of(read_member<std::vector<std::string>>(record, "list")),
              "field `list`: invalid type: number, expected a string");
    EXPECT_EQ(error_of(read_member<Json>(record, "absent")), "missing field `absent`");
    EXPECT_EQ(must(read_member<std::optional<bool>>(record, "absent")), std::nullopt);
    EXPECT_FALSE(read_member<std::string>(record, "none"));
}

}  // namespace
}  // namespace tarvel
