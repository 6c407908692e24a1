// test_code.cpp - tris_trace's --code: every form in the code asked for, the library's by
// default and when named; both codes side by side with --counts; and its refusals.
#include "each_sort.hpp"
#include "process.hpp"
#include "trace.hpp"
#include "worksheet.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include <string>
#include <vector>

namespace {

using trace::Code;

const std::vector<long> values = {5, 1, 4, 1, 3, 9, 2, 6};

// A form as tris_trace prints it, worked out from the trace module's functions.
struct FormCase {
    const char* option;
    std::string (*of)(const trace::Trace& t, trace::Language lang);
};

const FormCase forms[] = {
    {"", [](const trace::Trace& t, trace::Language lang) { return trace::text(t, lang); }},
    {"--ops",
     [](const trace::Trace& t, trace::Language lang) { return trace::operations(t, lang); }},
    {"--data", [](const trace::Trace& t, trace::Language) { return trace::data(t); }},
    {"--worksheet",
     [](const trace::Trace& t, trace::Language lang) { return trace::worksheet(t, lang, {}); }},
};

std::vector<std::string_view> argsOf(std::string_view option, std::vector<std::string_view> rest) {
    std::vector<std::string_view> args;
    if (!option.empty()) {
        args.push_back(option);
    }
    args.insert(args.end(), rest.begin(), rest.end());
    return args;
}

class CodeOption : public VariantTest {};
INSTANTIATE_TEST_SUITE_P(Variants, CodeOption, eachVariant(), variantName);

// In each form and each language, --code CODE prints the trace of that code's routines; the
// library's also with no --code at all.
TEST_P(CodeOption, GivesEveryFormOfThatCodesTrace) {
    const trace::SortInfo& info = GetParam().info;
    const Code code             = GetParam().code;
    const std::string name(trace::infoOf(code).name);
    std::vector<std::string> numbers;
    numbers.reserve(values.size());
    for (const long v : values) {
        numbers.push_back(std::to_string(v));
    }
    std::vector<std::string_view> rest = {info.name};
    rest.insert(rest.end(), numbers.begin(), numbers.end());
    for (const trace::Language lang : {trace::Language{}, trace::Language::named("fr").value()}) {
        const trace::Trace t = trace::traceOf(info.sort, values, code);
        for (const FormCase& form : forms) {
            SCOPED_TRACE(testing::Message() << "'" << form.option << "' " << name);
            std::vector<std::string_view> args = argsOf(form.option, {"--code", name});
            args.insert(args.end(), rest.begin(), rest.end());
            const trace::Outcome o = trace::run(args, nullptr, lang);
            EXPECT_EQ(o.status, 0) << o.err;
            EXPECT_EQ(o.out, form.of(t, lang));
            if (code == Code::Library) {
                EXPECT_EQ(trace::run(argsOf(form.option, rest), nullptr, lang).out, o.out);
            }
        }
        std::vector<std::string_view> counts = {"--counts", "--code", name};
        counts.insert(counts.end(), rest.begin(), rest.end());
        EXPECT_EQ(trace::run(counts, nullptr, lang).out,
                  trace::countsText(info.sort, values.size(),
                                    trace::countsOf(info.sort, values, code), lang, code));
    }
}

// Each operation and call gives a line of its code's own source (CodeInfo::source): the
// line of the probe that told it, the call's own probe.call.
TEST_P(CodeOption, GivesTheLinesOfItsCodesOwnSource) {
    const std::string path =
        std::string(TRIS_SOURCE_DIR "/") + std::string(trace::infoOf(GetParam().code).source);
    std::ifstream file(path);
    ASSERT_TRUE(file) << path;
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    const trace::Trace t = trace::traceOf(GetParam().sort(), values, GetParam().code);
    const auto lineAt    = [&](int n) {
        return n >= 1 && static_cast<std::size_t>(n) <= lines.size() ? lines[n - 1] : "";
    };
    for (const trace::Operation& op : t.operations) {
        EXPECT_NE(lineAt(op.line).find("probe."), std::string::npos)
            << path << ":" << op.line << " for " << trace::operationWords(op);
    }
    for (const trace::Call& c : t.calls) {
        EXPECT_NE(lineAt(c.line).find(
                      "probe.call(Routine::" + std::string(trace::routineName(c.routine)) + ","),
                  std::string::npos)
            << path << ":" << c.line << " for " << trace::callWords(c);
    }
}

// The headings say which code ran, where it is the taught one; the library's are as
// they always were.
TEST(CodeOption, NamesTheTaughtCodeInTheHeadings) {
    const trace::Outcome taught = trace::run({"--code", "taught", "rapide"});
    EXPECT_TRUE(taught.out.starts_with("Tri Rapide, as taught:\na row per partition(A, first, "
                                       "size), which leaves the pivot at index p, in the\n"
                                       "textbook's order: the left part, then the right,"))
        << taught.out;
    const trace::Outcome ops = trace::run({"--ops", "--code", "taught", "rapide"});
    EXPECT_NE(ops.out.find("its line in src/taught.cpp.\n"), std::string::npos) << ops.out;
    const trace::Outcome fr = trace::run({"--counts", "--code", "taught", "fusion"}, nullptr,
                                         trace::Language::named("fr").value());
    EXPECT_TRUE(fr.out.starts_with("Tri Fusion, tel qu'enseigné : ce qu'a fait triFusion sur 8 "
                                   "valeurs\n"))
        << fr.out;
    EXPECT_TRUE(trace::run({"--data", "--code", "taught", "fusion"})
                    .out.starts_with("# Tri Fusion, as taught: row index value inrange\n"));
}

// Worked out by hand on the sample: the taught quick sort makes both nested calls after
// each of its 5 partitions (2 * 5 + 1 sousTriRapide), and an exchange through permuter
// for each of the 8 elements found <= pivot and for each pivot (8 + 5); its deepest
// nesting is triRapide, sousTriRapide on 0 8, 0 4, 1 4, partition, permuter. The library
// makes the same exchanges, without a call.
TEST(CodeOption, ComparesBothCodesSideBySideWithTheDifference) {
    const trace::Outcome o = trace::run({"--counts", "--code", "both", "rapide"});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "Tri Rapide: what triRapide did on 8 values\n"
                     "                 as taught  as the library runs it  difference\n"
                     "comparisons             15                      15           0\n"
                     "element moves           26                      26           0\n"
                     "calls                   30                      12         -18\n"
                     "  triRapide              1                       1           0\n"
                     "  sousTriRapide         11                       6          -5\n"
                     "  partition              5                       5           0\n"
                     "  permuter              13                       0         -13\n"
                     "deepest nesting          6                       4          -2\n"
                     "difference: the library's count minus the taught one, what its "
                     "departures from\n"
                     "the textbook save (-) or add (+) on these values\n");
    // The library's merge compares the runs' last elements first: one comparison more
    // for each of the sample's 7 merges.
    const std::string fusion = trace::run({"--counts", "--code", "both", "fusion"}).out;
    EXPECT_NE(fusion.find("\ncomparisons             16                      23          +7\n"),
              std::string::npos)
        << fusion;
}

TEST(CodeOption, RefusesAMissingOrUnknownCodeAndBothOutsideTheCounts) {
    const struct {
        std::vector<std::string_view> args;
        const char* err;
    } cases[] = {
        {{"--code"}, "tris_trace: '--code': needs a code after it: library, taught or both\n"},
        {{"--code", "textbook", "rapide"},
         "tris_trace: 'textbook': unknown code (library, taught or both)\n"},
        {{"--code", "both", "rapide"},
         "tris_trace: 'both': only --counts shows both codes side "
         "by side (--counts --code both SORT)\n"},
        {{"--ops", "--code", "both"},
         "tris_trace: 'both': only --counts shows both codes side "
         "by side (--counts --code both SORT)\n"},
    };
    for (const auto& c : cases) {
        const trace::Outcome o = trace::run(c.args);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.out, "");
        EXPECT_TRUE(o.err.starts_with(c.err)) << o.err;
    }
    const trace::Outcome fr =
        trace::run({"--code", "x"}, nullptr, trace::Language::named("fr").value());
    EXPECT_TRUE(
        fr.err.starts_with("tris_trace : 'x'\u00a0: code inconnu (library, taught ou both)"))
        << fr.err;
}

// The taught quick sort nests one call per value on ascending, descending or equal values,
// and --counts takes any number of them: 6,000 need more than a main stack of 256 KiB
// holds, in every build. The count runs on a thread whose stack is
// sized for them, and comes out whole.
TEST(CodeOption, CountsTheTaughtQuickSortNestedSixThousandDeepUnderASmallStack) {
    std::string input;
    constexpr std::size_t n = 6'000;
    for (std::size_t k = 0; k < n; ++k) {
        input += k % 10 == 9 ? "7\n" : "7 ";
    }
    for (const char* code : {"taught", "both"}) {
        process::Launch launch{.path  = TRIS_TRACE_PATH,
                               .args  = {"--counts", "--code", code, "rapide", "-"},
                               .input = process::Input::Text};
        launch.stackKiB           = 256;
        launch.text               = input;
        const process::Finished r = process::run(launch);
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(process::exitStatus(r), 0) << code << ": " << r.err;
        // triRapide, then sousTriRapide on [k, n) for every k, and the partition or the
        // nested call on an empty right part: n + 2 calls open at once.
        EXPECT_NE(r.out.find(std::string(code) == "taught" ? "deepest nesting  6002 calls open"
                                                           : "deepest nesting       6002"),
                  std::string::npos)
            << code << ": " << r.out;
    }
}

// Where no stack as large can be had, the count is refused in words before it starts, with
// status 1, as when memory runs out; the library's code, which nests log2 n deep, still runs.
TEST(CodeOption, RefusesTheTaughtQuickSortWhereNoStackForItCanBeHad) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer cannot start under the address-space limit this needs";
#endif
    std::string input;
    constexpr std::size_t n = 300'000; // a stack of some 300 MiB, past the limit below
    // Values in no order: were the count not refused, it would be over at once, not nest.
    for (std::size_t k = 0; k < n; ++k) {
        input += std::to_string(k * 7919 % n) + "\n";
    }
    process::Launch launch{.path      = TRIS_TRACE_PATH,
                           .args      = {"--counts", "--code", "taught", "rapide", "-"},
                           .input     = process::Input::Text,
                           .memoryKiB = 200 * 1024};
    launch.text               = input;
    const process::Finished r = process::run(launch);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(process::exitStatus(r), 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tris_trace: Tri Rapide, as taught, nests up to one call per value: no stack "
                     "for 300000 values (294 MiB) could be had\n");
}

} // namespace
