// test_utf8.cpp - the reader of UTF-8 and the escapes, on a table of sequences: valid ones
// of each length at the edges of their ranges, and each way a sequence is not one.
#include "utf8.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace {

using trace::utf8::decode;
using trace::utf8::Decoded;

// The initialisers below fill the fields by position, so their order matters. The text in why
// reaches the output only when a check fails, to tell which row it was.
struct Case {
    // A plain literal converts only up to its first zero byte, so a row that holds one must give
    // its length, as the NUL row does; without it the row would be empty input.
    std::string_view bytes;
    Decoded decoded; // length 0: no character starts them
    const char* why;
};

// Rows of refused bytes rely on its length being 0, which also makes the test skip their code
// point.
constexpr Decoded none{};

// Overlong rows carry a value that fits a shorter form: e0 9f bf holds 0, 0x1f and 0x3f, and 0x1f
// * 64 + 0x3f is 0x7ff, which two bytes can hold. An ASCII letter after an escape is written \x41,
// since a bare A would be read as another hex digit.
constexpr Case cases[] = {
    {"A", {0x41, 1}, "ASCII"},
    {std::string_view("\0", 1), {0, 1}, "a NUL, one byte"},
    {"\x7f", {0x7f, 1}, "the last of ASCII"},
    {"\xc2\x80", {0x80, 2}, "the first of two bytes"},
    {"\xc3\xa9", {0xe9, 2}, "e acute"},
    {"\xdf\xbf", {0x7ff, 2}, "the last of two bytes"},
    {"\xe0\xa0\x80", {0x800, 3}, "the first of three bytes"},
    {"\xe2\x82\xac", {0x20ac, 3}, "the euro sign"},
    {"\xed\x9f\xbf", {0xd7ff, 3}, "just below the surrogates"},
    {"\xee\x80\x80", {0xe000, 3}, "just above the surrogates"},
    {"\xef\xbf\xbf", {0xffff, 3}, "the last of three bytes"},
    {"\xf0\x90\x80\x80", {0x10000, 4}, "the first of four bytes"},
    {"\xf0\x9f\x98\x80", {0x1f600, 4}, "an emoji"},
    {"\xf4\x8f\xbf\xbf", {0x10ffff, 4}, "the last code point"},
    {"\xc3\xa9\xc3\xa9", {0xe9, 2}, "the first character only"},
    {"", none, "nothing"},
    {"\x80", none, "a continuation byte first"},
    {"\xbf\x41", none, "the last continuation byte first"},
    {"\xc0\x80", none, "NUL overlong in two bytes"},
    {"\xc1\xbf", none, "0x7f overlong in two bytes"},
    {"\xe0\x80\x80", none, "NUL overlong in three bytes"},
    {"\xe0\x9f\xbf", none, "0x7ff overlong in three bytes"},
    {"\xf0\x80\x80\x80", none, "NUL overlong in four bytes"},
    {"\xf0\x8f\xbf\xbf", none, "0xffff overlong in four bytes"},
    {"\xed\xa0\x80", none, "the first surrogate"},
    {"\xed\xbf\xbf", none, "the last surrogate"},
    {"\xf4\x90\x80\x80", none, "U+110000"},
    {"\xf5\x80\x80\x80", none, "a first byte past U+10FFFF"},
    {"\xf7\xbf\xbf\xbf", none, "the largest four bytes"},
    {"\xf8\x88\x80\x80\x80", none, "five bytes"},
    {"\xfe", none, "0xfe"},
    {"\xff", none, "0xff"},
    {"\xc3", none, "two bytes cut after one"},
    {"\xe2\x82", none, "three bytes cut after two"},
    {"\xf0\x9f\x98", none, "four bytes cut after three"},
    {"\xc3\x41", none, "two bytes, the second ASCII"},
    {"\xe2\x82\x41", none, "three bytes, the third ASCII"},
    {"\xf0\x9f\xc3\xa9", none, "four bytes broken by a new character"},
};

TEST(Utf8, DecodesEachValidSequenceAndNoOtherBytes) {
    for (const Case& c : cases) {
        const Decoded d = decode(c.bytes);
        EXPECT_EQ(d.length, c.decoded.length) << c.why;
        // Where no character is expected, the code point is left unchecked, so decode may return
        // any value there.
        if (c.decoded.length > 0) {
            EXPECT_EQ(static_cast<unsigned long>(d.cp), static_cast<unsigned long>(c.decoded.cp))
                << c.why;
        }
    }
}

// The doubled backslashes expect the escape's own text, six characters for 0xe9, not the
// character. 0xffff and 0x10000 hold the switch from four digits to eight.
TEST(Utf8, EscapesACharacterInFourOrEightHexDigitsAndAByteInTwo) {
    EXPECT_EQ(trace::utf8::escaped(0xe9), "\\u00e9");
    EXPECT_EQ(trace::utf8::escaped(0x202e), "\\u202e");
    EXPECT_EQ(trace::utf8::escaped(0xffff), "\\uffff");
    EXPECT_EQ(trace::utf8::escaped(0x10000), "\\U00010000");
    EXPECT_EQ(trace::utf8::escaped(0x10ffff), "\\U0010ffff");
    EXPECT_EQ(trace::utf8::escapedByte(0x0), "\\x00");
    EXPECT_EQ(trace::utf8::escapedByte(0xc3), "\\xc3");
    EXPECT_EQ(trace::utf8::escapedByte(0xff), "\\xff");
}

} // namespace
