#include "activity/redaction.h"

#include <gtest/gtest.h>

#include "base/json.h"
#include "base/unicode.h"
#include "unit/support/results.h"

namespace tarvel {
namespace {

TEST(Redaction, HidesSecretsAndReducesAddresses) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},
        {"a\r\nb", "a  b"},
        {"Authorization: Bearer a&b, BEARER c", "Authorization: Bearer <redacted>, BEARER <redacted>"},
        {"access_token=a&token=b;x token=", "access_token=<redacted>&token=<redacted>;x token=<redacted>"},
        {"token=密钥\u3000rest", "token=<redacted>\u3000rest"},
        {R"(api_key="sk 1" Bearer 'sk-2' end)", "api_key=<redacted> Bearer <redacted> end"},
        {"Authorization: Bearer Bearer sk-1", "Authorization: Bearer Bearer <redacted>"},
        {"bearer access_token='sk-1'&x", "bearer access_token=<redacted>&x"},
        {R"({"message":"bad api_key=\"sk-1\" given"})", R"({"message":"bad api_key=<redacted> given"})"},
        {R"(api_key="never closed)", "api_key=<redacted>"},
        {"(https://u:p@h:1/a?k=s#f) [http://h/b?k=s]", "(https://h:1/a) [http://h/b]"},
        {"HTTPS://u:p@h/?k=s", "HTTPS://h/"},
        {"http status https://h?k=s http://", "http status <redacted-url> <redacted-url>"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(redact_text(text), expected);
        EXPECT_EQ(redact_text(expected), expected);
    }
}

TEST(Redaction, CutsByCharactersAndOnlyAfterHidingSecrets) {
    std::string text;
    for (int i = 0; i < 1985; ++i) text += "字";
    const std::string redacted = redact_text(text + " http://user:password@host/path");
    EXPECT_EQ(redacted, text + " http://host/pa");
    EXPECT_EQ(count_characters(redacted), 2000);

    EXPECT_EQ(truncate_chars("一二三四五", 5), "一二三四五");
    EXPECT_EQ(truncate_chars("一二三四五", 4), "一二三四…(截断)");
}

TEST(Redaction, BlanksConversationContentAtAnyDepth) {
    Json value = must(parse_json(R"({"Messages":[1],"a":[{"message":"token=x","prompt":null}],"n":1})"));
    redact_json(value);
    EXPECT_EQ(json_text(value),
              R"({"Messages":"<omitted>","a":[{"message":"token=<redacted>","prompt":"<omitted>"}],"n":1})");
}

TEST(Redaction, ReducesOnlyUrlsWithAPlainHost) {
    EXPECT_EQ(sanitize_url(R"( "ws://a@b@[::1]:80/v1?x" )"), "ws://[::1]:80/v1");
    EXPECT_EQ(sanitize_url("example.com/v1"), std::nullopt);
    EXPECT_EQ(sanitize_url("https://主机/v1"), std::nullopt);
}

}  // namespace
}  // namespace tarvel
