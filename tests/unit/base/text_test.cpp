#include "base/text.h"

#include <gtest/gtest.h>

#include "base/encoding.h"
#include "base/unicode.h"

namespace tarvel {
namespace {

using Views = std::vector<std::string_view>;

TEST(Text, TrimsUnicodeWhiteSpaceAndNothingElse) {
    EXPECT_EQ(trim("\u3000\u00a0 \t中 文\u2028\u0085\r\n"), "中 文");
    EXPECT_EQ(trim("\u200bx\ufeff"), "\u200bx\ufeff");
    EXPECT_EQ(trim(" \xA0 \x85"), "\xA0 \x85");
    EXPECT_TRUE(is_blank("\u3000\n"));
}

TEST(Text, SplitsLinesAtEitherEnding) {
    EXPECT_EQ(split_lines("a\r\n\nb\rc\n"), (Views{"a", "", "b\rc"}));
    EXPECT_EQ(split_lines("a\r"), Views{"a\r"});
    EXPECT_EQ(split_lines(""), Views{});
}

TEST(Unicode, ReplacesEachBrokenSequenceOnceAndCutsBetweenCharacters) {
    EXPECT_EQ(lossy_utf8("a\xE4\xB8z\xFF"), "a\ufffdz\ufffd");
    EXPECT_FALSE(is_valid_utf8("\xED\xA0\x80"));
    EXPECT_EQ(first_characters("中😀ab", 3), "中😀a");
}

TEST(Unicode, ConvertsSurrogatePairsAndRefusesHalves) {
    EXPECT_EQ(to_utf16("a😀"), u"a😀");
    EXPECT_EQ(from_utf16(u"中😀"), "中😀");
    EXPECT_EQ(from_utf16(std::u16string{0xD83D}), std::nullopt);
    EXPECT_EQ(from_utf16(std::u16string{0xDE00, u'a'}), std::nullopt);
}

TEST(Encoding, Base64IsStrict) {
    for (const std::string bytes : {"", "f", "fo", "foo", "\xFF\xFE"}) EXPECT_EQ(from_base64(to_base64(bytes)), bytes);
    for (const char* text : {"Zg", "Z===", "Zg= ", "Z=g=", "Zm9-"}) EXPECT_EQ(from_base64(text), std::nullopt) << text;
}

TEST(Encoding, PercentEscapes) {
    EXPECT_EQ(percent_encode("a b&中~"), "a%20b%26%E4%B8%AD~");
    EXPECT_EQ(percent_decode("%E4%b8%AD%zz%ff%2"), "中%zz\ufffd%2");
}

}  // namespace
}  // namespace tarvel
