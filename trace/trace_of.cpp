// trace_of.cpp - a sort run once with the recording probe, in the library's code or as
// taught, giving its trace or its counts alone; and the look-ups of the sorts' and
// routines' tables.
#include "trace.hpp"

#include "recorder.hpp"

namespace trace {

const SortInfo& infoOf(Sort sort) {
    return sorts[static_cast<std::size_t>(sort)];
}

namespace {

using Array = std::vector<long>;

// Runs the sort in the given code on A with the recording probe.
Recorder runRecorded(Sort sort, Code code, Array& A, Recorder::Keep keep) {
    Recorder r(sort, A.data(), A.size(), keep);
    const Session session(r);
    infoOf(sort).in(code).recorded(A.data(), A.size());
    return r;
}

} // namespace

Trace traceOf(Sort sort, const std::vector<long>& input, Code code) {
    Array A = input;
    Trace t = runRecorded(sort, code, A, Recorder::Keep::Everything).finish();
    t.code  = code;
    return t;
}

Counts countsOf(Sort sort, const std::vector<long>& input, Code code) {
    return countsOf(sort, Array(input), code);
}

Counts countsOf(Sort sort, std::vector<long>&& values, Code code) {
    return runRecorded(sort, code, values, Recorder::Keep::Counts).counts();
}

std::string_view routineName(Routine routine) {
    return infoOf(routine).name;
}

} // namespace trace
