// test_values.cpp - the reader of values on standard input against its rule, stated over
// the whole input at once, on generated inputs read through a file and through a stream.
#include "trace.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The blanks beyond ASCII, in UTF-8: the no-break spaces, Unicode's spaces, the line and
// paragraph separators and the byte order mark.
constexpr std::string_view wideBlanks[] = {"\u00a0", "\u1680", "\u2000", "\u2001", "\u2002",
                                           "\u2003", "\u2004", "\u2005", "\u2006", "\u2007",
                                           "\u2008", "\u2009", "\u200a", "\u2028", "\u2029",
                                           "\u202f", "\u205f", "\u3000", "\ufeff"};

// The length of the blank at the start of s, 0 if none starts it.
std::size_t blankAt(std::string_view s) {
    if (!s.empty() && (s[0] == ' ' || (s[0] >= '\t' && s[0] <= '\r'))) {
        return 1;
    }
    for (const std::string_view b : wideBlanks) {
        if (s.starts_with(b)) {
            return b.size();
        }
    }
    return 0;
}

// Whether s is the start of a blank beyond ASCII and not the whole of it.
bool startOfBlank(std::string_view s) {
    for (const std::string_view b : wideBlanks) {
        if (!s.empty() && s.size() < b.size() && b.starts_with(s)) {
            return true;
        }
    }
    return false;
}

// Why no bytes to come can make a long of a word that starts so, or null.
const char* hopeless(std::string_view start) {
    const bool signed_ = start[0] == '+' || start[0] == '-';
    std::string number = start[0] == '-' ? "-" : "";
    for (std::size_t k = signed_ ? 1 : 0; k < start.size(); ++k) {
        if (start[k] < '0' || start[k] > '9') {
            long v = 0;
            return trace::parseValue("x", v);
        }
        if (start[k] != '0' || number.size() > (number.starts_with('-') ? 1U : 0U)) {
            number += start[k];
        }
    }
    long v = 0;
    return number.empty() || number == "-" ? nullptr : trace::parseValue(number, v);
}

struct Read {
    std::vector<long> values;
    trace::Reading reading;
};

// The values of `input` and the reading's end, as the rule has them: blanks (ASCII, or
// those above) and commas part words; a comma with no value since the last is an empty
// entry, and so is the end after a comma; a word is refused by its line, quoted whole
// while shorter than 44 bytes, else as soon as its first 44 bytes or more are hopeless,
// shown by its start as unended. With `fails`, the stream's end is a read error: the
// word it cuts is never ended, and the start of a blank before it never taken.
Read byTheRule(std::string_view input, bool fails) {
    Read r;
    const auto refuse = [&](std::size_t line, const std::string& shown, const char* why) {
        r.reading = {"line " + std::to_string(line) + ": " + shown + ": " + why, 2};
        return r;
    };
    long unused             = 0;
    const char* const empty = trace::parseValue("", unused);
    std::size_t line        = 1;
    std::size_t commaLine   = 0;
    bool valueSinceComma    = false;
    bool afterComma         = false;
    const auto held         = [&](std::size_t k) { return fails && startOfBlank(input.substr(k)); };
    std::size_t k           = 0;
    while (k < input.size() && !held(k)) {
        if (input[k] == ',') {
            if (!valueSinceComma) {
                return refuse(line, "''", empty);
            }
            valueSinceComma = false;
            afterComma      = true;
            commaLine       = line;
            ++k;
        } else if (const std::size_t blank = blankAt(input.substr(k))) {
            line += input[k] == '\n' ? 1 : 0;
            k += blank;
        } else {
            std::size_t end = k;
            while (end < input.size() && input[end] != ',' && blankAt(input.substr(end)) == 0 &&
                   !held(end)) {
                ++end;
            }
            const std::string_view word = input.substr(k, end - k);
            for (std::size_t n = 44; n <= word.size(); ++n) {
                if (const char* why = hopeless(word.substr(0, n))) {
                    std::string shown = trace::quoted(word.substr(0, 44));
                    shown.replace(shown.rfind(" (44 bytes)"), 11, " (over 40 bytes)");
                    return refuse(line, shown, why);
                }
            }
            if (fails && (end == input.size() || held(end))) {
                break;
            }
            long v = 0;
            if (word.size() < 44) {
                if (const char* why = trace::parseValue(word, v)) {
                    return refuse(line, trace::quoted(word), why);
                }
            } else {
                // Its leading zeros dropped, as a long needs none of them.
                const std::size_t digits = word.find_first_not_of("+-0");
                std::string number       = word[0] == '-' ? "-" : "";
                number += digits == std::string_view::npos ? "0" : word.substr(digits);
                EXPECT_EQ(trace::parseValue(number, v), nullptr);
            }
            r.values.push_back(v);
            valueSinceComma = true;
            k               = end;
        }
    }
    if (fails) {
        r.reading = {"cannot read standard input: Input/output error", 1};
    } else if (afterComma && !valueSinceComma) {
        return refuse(commaLine, "''", empty);
    }
    return r;
}

// A stream of `bytes`, ended by a read error when `error` is set; it has no file
// descriptor, and is read through the C library's buffer alone.
struct Stream {
    std::string bytes;
    int error          = 0;
    std::size_t served = 0;

    static ssize_t read(void* cookie, char* buffer, std::size_t size) {
        Stream& s             = *static_cast<Stream*>(cookie);
        const std::size_t got = std::min(size, s.bytes.size() - s.served);
        s.bytes.copy(buffer, got, s.served);
        s.served += got;
        if (got == 0 && s.error != 0) {
            errno = s.error;
            return -1;
        }
        return static_cast<ssize_t>(got);
    }
};

Read fromStream(const std::string& bytes, int error) {
    Stream stream{bytes, error};
    std::FILE* in = fopencookie(&stream, "r", {Stream::read, nullptr, nullptr, nullptr});
    EXPECT_NE(in, nullptr);
    Read r;
    r.reading = trace::readValues(in, r.values);
    std::fclose(in);
    return r;
}

Read fromFile(const std::string& bytes) {
    std::FILE* in = std::tmpfile();
    EXPECT_NE(in, nullptr);
    EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), in), bytes.size());
    std::rewind(in);
    Read r;
    r.reading = trace::readValues(in, r.values);
    std::fclose(in);
    return r;
}

void expectSame(const Read& got, const Read& rule, const std::string& input, const char* how) {
    EXPECT_EQ(got.reading.why, rule.reading.why) << how << " on " << testing::PrintToString(input);
    EXPECT_EQ(got.reading.status, rule.reading.status) << how;
    EXPECT_EQ(got.values, rule.values) << how << " on " << testing::PrintToString(input);
}

// Inputs drawn from pieces that each try a rule: blanks of each kind and the starts of
// wide ones, commas, signs, leading zeros, the ends of long's range and past them, bytes
// that are no digits, and words long enough to be refused before their end.
std::string drawn(std::mt19937& random, std::size_t pieces) {
    std::vector<std::string> kinds = {"0",
                                      "7",
                                      "42",
                                      "-",
                                      "+",
                                      "-5",
                                      "+13",
                                      "000",
                                      " ",
                                      "  ",
                                      "\n",
                                      "\t",
                                      "\v",
                                      "\f",
                                      "\r",
                                      ",",
                                      ",",
                                      " , ",
                                      "x",
                                      std::string(1, '\0'),
                                      "\xff",
                                      "\x80",
                                      "\xc2",
                                      "\xe2",
                                      "\xe2\x80",
                                      "\xe3\x80",
                                      "\xef\xbb",
                                      "\xc3\xa9",
                                      "9223372036854775807",
                                      "-9223372036854775808",
                                      "9223372036854775808",
                                      "-9223372036854775809",
                                      "123456789012345678",
                                      std::string(45, '0') + "12",
                                      "-" + std::string(43, '1'),
                                      std::string(50, '9'),
                                      std::string(43, '5'),
                                      std::string(44, '5') + "x",
                                      std::string(60, 'y')};
    for (const std::string_view b : wideBlanks) {
        kinds.emplace_back(b);
    }
    std::uniform_int_distribution<std::size_t> pick(0, kinds.size() - 1);
    std::string s;
    for (std::size_t k = 0; k < pieces; ++k) {
        s += kinds[pick(random)];
    }
    return s;
}

TEST(ValuesReader, ReadsEveryGeneratedInputAsTheRuleSays) {
    std::mt19937 random(29);
    std::uniform_int_distribution<std::size_t> pieces(0, 24);
    for (int round = 0; round < 3000; ++round) {
        const std::string input = drawn(random, pieces(random));
        const Read rule         = byTheRule(input, false);
        expectSame(fromFile(input), rule, input, "from a file");
        expectSame(fromStream(input, 0), rule, input, "from a stream");
        expectSame(fromStream(input, EIO), byTheRule(input, true), input, "cut by an error");
    }
}

// The entries of a text, as the page's field and tris_trace's arguments are parted: on
// the same generated inputs, read as values wherever standard input is, and refused
// wherever it is (an empty entry, a word no long).
TEST(ValuesReader, PartsATextAsItReadsStandardInput) {
    std::mt19937 random(31);
    std::uniform_int_distribution<std::size_t> pieces(0, 24);
    for (int round = 0; round < 3000; ++round) {
        const std::string input = drawn(random, pieces(random));
        const Read stream       = fromFile(input);
        std::vector<long> values;
        bool refused = false;
        for (const std::string_view entry : trace::entriesOf(input)) {
            long v = 0;
            refused |= trace::parseValue(entry, v) != nullptr;
            values.push_back(v);
        }
        EXPECT_EQ(refused, stream.reading.status != 0) << testing::PrintToString(input);
        if (!refused) {
            EXPECT_EQ(values, stream.values) << testing::PrintToString(input);
        }
    }
    EXPECT_EQ(trace::entriesOf(" \t\u00a0"), std::vector<std::string_view>{});
    EXPECT_EQ(trace::entriesOf("1,"), (std::vector<std::string_view>{"1", ""}));
}

// The same where a piece lies across the end of what one read brings: after filler of
// each length near a multiple of the reads' sizes.
TEST(ValuesReader, ReadsAcrossTheEndOfEachRead) {
    std::mt19937 random(4);
    for (const std::size_t size : {4096U, 16384U, 65536U}) {
        for (std::size_t back = 0; back < 48; ++back) {
            const std::string filler = back % 2 == 0 ? std::string(size - back, ' ') : [&] {
                std::string values;
                while (values.size() + 3 < size - back) {
                    values += "13 ";
                }
                return values + std::string(size - back - values.size(), '0');
            }();
            const std::string input  = filler + drawn(random, 6);
            const Read rule          = byTheRule(input, false);
            expectSame(fromFile(input), rule, input.substr(filler.size()), "from a file");
            expectSame(fromStream(input, 0), rule, input.substr(filler.size()), "from a stream");
            expectSame(fromStream(input, EIO), byTheRule(input, true), input.substr(filler.size()),
                       "cut by an error");
        }
    }
}

} // namespace
