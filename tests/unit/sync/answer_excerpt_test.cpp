/*
 * Pins down how the excerpt of a server's answer hides token values and where it is cut.
 */
#include "sync/answer_excerpt.h"

#include <gtest/gtest.h>

namespace tarvel {
namespace {

TEST(AnswerExcerpt, MasksTheTokenHoweverTheAnswerIsBroken) {
    // The answer need not parse: a value cut off mid-string is masked up to the end and gets a
    // closing quote, while the bare word in prose stays.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {R"({"token":"s3cr\/et","models":7})", R"({"token":"<redacted>","models":7})"},
        {"{\"Access_Token\" :\n \"a\", \"token\": \"b\"",
         "{\"Access_Token\" :\n \"<redacted>\", \"token\": \"<redacted>\""},
        {R"({"token":"cut sho)", R"({"token":"<redacted>")"},
        {R"("{\"token\":\"twice\"}")", R"("{\"token\":\"<redacted>\"}")"},
        {"{'token': 'secret'}", "{'token': '<redacted>'}"},
        {"token=secret", "token=<redacted>"},
        {"<p>Your token has expired</p> token", "<p>Your token has expired</p> token"},
        {"", ""},
    };
    for (const auto& [body, excerpt] : cases) EXPECT_EQ(answer_excerpt(body), excerpt);
}

TEST(AnswerExcerpt, EndsBetweenCharacters) {
    // In UTF-8 "网" takes three bytes: 197 + 3 = 200 still fits, but 198 + 3 = 201 does not, so the
    // character is dropped whole.
    const std::string start(197, 'x');
    EXPECT_EQ(answer_excerpt(start + "网关"), start + "网");
    EXPECT_EQ(answer_excerpt(start + "x网关"), start + "x");
}

}  // namespace
}  // namespace tarvel
