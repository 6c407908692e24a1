// each_sort.hpp - the sorts of the trace module's table as a test parameter, each test
// named by its sort ("Sorts/Suite.Test/rapide"), so that a sort added to the table is
// tested by every such suite and a failure names it.
#pragma once

#include "trace.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace trace {
inline void PrintTo(const SortInfo& info, std::ostream* os) {
    *os << info.name;
}
} // namespace trace

inline auto eachSort() {
    return testing::ValuesIn(trace::sorts);
}

inline std::string sortName(const testing::TestParamInfo<trace::SortInfo>& info) {
    return std::string(info.param.name);
}

// A suite over the sorts: class Suite : public SortTest {}; then
// INSTANTIATE_TEST_SUITE_P(Sorts, Suite, eachSort(), sortName);
using SortTest = testing::TestWithParam<trace::SortInfo>;

// Each sort of the table in each of its codes, as a test parameter named
// "rapide_library", "rapide_taught": for the suites that hold of whichever code runs.
struct Variant {
    trace::SortInfo info;
    trace::Code code;
    trace::Sort sort() const {
        return info.sort;
    }
    // The code's own entry: triRapide, taught::triRapide.
    void run(long* A, std::size_t n) const {
        info.in(code).run(A, n);
    }
};

inline void PrintTo(const Variant& v, std::ostream* os) {
    *os << v.info.name << "_" << trace::infoOf(v.code).name;
}

inline auto eachVariant() {
    std::vector<Variant> all;
    for (const trace::SortInfo& info : trace::sorts) {
        for (const trace::CodeInfo& code : trace::codes) {
            all.push_back({info, code.code});
        }
    }
    return testing::ValuesIn(all);
}

inline std::string variantName(const testing::TestParamInfo<Variant>& info) {
    return std::string(info.param.info.name) + "_" +
           std::string(trace::infoOf(info.param.code).name);
}

// A suite over the variants: class Suite : public VariantTest {}; then
// INSTANTIATE_TEST_SUITE_P(Variants, Suite, eachVariant(), variantName);
using VariantTest = testing::TestWithParam<Variant>;

// The table's sorts by name, `between` two and `beforeLast` before the last: as the
// usage lists them, "insertion|rapide|fusion" ("|", "|").
inline std::string sortNames(std::string_view between, std::string_view beforeLast) {
    std::string names;
    for (std::size_t k = 0; k < trace::sorts.size(); ++k) {
        if (k > 0) {
            names += k + 1 == trace::sorts.size() ? beforeLast : between;
        }
        names += trace::sorts[k].name;
    }
    return names;
}

// As a message lists them, the last after `orWord`: "insertion, rapide or fusion".
inline std::string sortNames(std::string_view orWord) {
    std::string beforeLast = " ";
    beforeLast += orWord;
    beforeLast += " ";
    return sortNames(", ", beforeLast);
}
