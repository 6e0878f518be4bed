#include "base/spelled_secrets.h"

#include <gtest/gtest.h>

namespace tarvel {
namespace {

// A base64 token holds "/" and "+", which JSON libraries and URLs spell in their own ways.
const SoughtSecret kSecrets[] = {sought_secret("tok/en+Value_0123456789"), sought_secret("pass word 42")};

std::string masked(std::string_view text) {
    return without_spelled_secrets(text, kSecrets);
}

TEST(SpelledSecrets, FindsASecretInEverySpellingOfJsonAndUrls) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"as it is: tok/en+Value_0123456789.", "as it is: <redacted>."},
        {R"({"message":"tok\/en+Value_0123456789 refused"})", R"({"message":"<redacted> refused"})"},
        {R"({"message":"tok/en\u002BValue_0123456789"})", R"({"message":"<redacted>"})"},
        {R"("tok\u002fen\u002bValue_0123456789")", R"("<redacted>")"},
        {R"(\u0074\u006F\u006B\u002F\u0065\u006E\u002B\u0056\u0061\u006C\u0075\u0065_0123456789)", "<redacted>"},
        {"?t=tok%2Fen%2BValue_0123456789&x=1", "?t=<redacted>&x=1"},
        {"?t=tok%2fen%2bValue_0123456789", "?t=<redacted>"},
        {"?t=tok/en+Value_0123456789&p=pass+word+42", "?t=<redacted>&p=<redacted>"},
        {"p=pass%20word%2042 q=pass\\u0020word 42", "p=<redacted> q=<redacted>"},
        // One spelling inside another: JSON in a string of JSON, a URL's in JSON, JSON's in a URL, a URL's twice.
        {R"({"e":"{\"t\":\"tok\\\/en\\u002BValue_0123456789\"}"})", R"({"e":"{\"t\":\"<redacted>\"}"})"},
        {R"({"url":"\/x?t=tok%2Fen\u002BValue_0123456789"})", R"({"url":"\/x?t=<redacted>"})"},
        {"e=%7B%22t%22%3A%22tok%5C%2Fen%5Cu002BValue_0123456789%22%7D", "e=%7B%22t%22%3A%22<redacted>%22%7D"},
        {"t=tok%252Fen%252BValue_0123456789", "t=<redacted>"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(masked(text), expected) << text;
}

TEST(SpelledSecrets, MasksTheFirstCharactersOfASecretThatACutLeftAtTheEnd) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"cut: tok/en+Value_01", "cut: <redacted>"},
        {"cut: tok/en+Value", "cut: <redacted>"},
        {R"({"m":"tok\/en\u002BValue_0)", R"({"m":"<redacted>)"},
        // An escape that the cut halved goes with what stands before it.
        {R"({"m":"tok\/en+Value_\u00)", R"({"m":"<redacted>)"},
        {"t=tok%2Fen%2BValue_%3", "t=<redacted>"},
        // Fewer characters, or the start of a secret that the text goes on past, are no secret.
        {"cut: tok/en+Valu", "cut: tok/en+Valu"},
        {"tok/en+Value_X and more", "tok/en+Value_X and more"},
        {"pass word 4", "pass word 4"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(masked(text), expected) << text;
}

TEST(SpelledSecrets, LeavesTextsThatMerelyEscapeOrEncode) {
    const std::string_view texts[] = {
        R"(C:\\Users\\ann \u4f60\u597d \ud83d tok\/en%2BValue_0123456788)",
        "100% sure, a+b=c %zz %",
        R"(trailing \)",
    };
    for (const std::string_view text : texts) EXPECT_EQ(masked(text), text);
}

}  // namespace
}  // namespace tarvel
