// test_printer.cpp - the array printer's line for each kind of array.
#include <tris/utils.hpp>

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Runs affichertab with standard output sent to a temporary file, and returns what it wrote.
std::string printed(long* T, int s) {
    // Text still buffered for the real standard output goes out first, or a later flush would put
    // it in the temporary file.
    std::fflush(stdout);
    std::FILE* file = std::tmpfile();
    // Keeps the real output open while descriptor 1 points at the file, so that it can be put
    // back.
    const int saved = dup(STDOUT_FILENO);
    dup2(fileno(file), STDOUT_FILENO);
    affichertab(T, s);
    // Has to come before descriptor 1 is restored, or buffered text would miss the file.
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);

    std::string text;
    // Both descriptors share one file offset, which the writing left at the end.
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;) {
        text += static_cast<char>(c);
    }
    std::fclose(file);
    return text;
}

struct PrinterCase {
    const char* name;
    std::vector<long> values;
    // Separate from the size of values, so a case can print fewer: 2 of {1, 2, 3} gives "[ 1 , 2
    // ]".
    int count;
    const char* expected;
};

void PrintTo(const PrinterCase& c, std::ostream* os) {
    *os << c.name;
}

class AffichertabTest : public testing::TestWithParam<PrinterCase> {};

TEST_P(AffichertabTest, WritesOneBracketedLineAndLeavesTheArrayUnchanged) {
    const PrinterCase& c = GetParam();
    std::vector<long> T  = c.values;
    EXPECT_EQ(printed(T.data(), c.count), c.expected);
    EXPECT_EQ(T, c.values);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, AffichertabTest,
    testing::Values(
        PrinterCase{"Sample", {3, 2, 8, 4, 1, 6, 7, 5}, 8, "[ 3 , 2 , 8 , 4 , 1 , 6 , 7 , 5 ]\n"},
        PrinterCase{"OneElement", {7}, 1, "[ 7 ]\n"},
        PrinterCase{"Negative", {-7, 0}, 2, "[ -7 , 0 ]\n"},
        PrinterCase{
            "Beyond32Bits", {4294967296L, -2147483649L}, 2, "[ 4294967296 , -2147483649 ]\n"},
        PrinterCase{"Extremes",
                    {LONG_MIN, LONG_MAX},
                    2,
                    "[ -9223372036854775808 , 9223372036854775807 ]\n"},
        PrinterCase{"CountShorterThanArray", {1, 2, 3}, 2, "[ 1 , 2 ]\n"},
        PrinterCase{"CountZero", {5}, 0, "[ ]\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Affichertab, ReadsNoElementForACountOfZeroOrLess) {
    // The array is null, so reading even one element would be a null dereference.
    for (int s : {0, -1, INT_MIN}) {
        EXPECT_EQ(printed(nullptr, s), "[ ]\n") << "count " << s;
    }
}

} // namespace
