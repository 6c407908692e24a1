// each_sort.hpp - the sorts of the trace module's table as a test parameter, each test
// named by its sort ("Sorts/Suite.Test/rapide"), so that a sort added to the table is
// tested by every such suite and a failure names it.
#pragma once

#include "trace.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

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
