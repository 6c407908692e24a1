// main.cpp - tris_trace: each sort step by step, on the demonstration's sample or on given values.
//
// Run:  build/release/trace/tris_trace                 the three sorts on 3 2 8 4 1 6 7 5
//       build/release/trace/tris_trace rapide 5 -3 9 0 the quick sort on 5 -3 9 0
//       build/release/trace/tris_trace --help
//
// For example, `tris_trace fusion 3 1 2` prints
//
//   Tri Fusion: a row per fusion(A, first, middle, size), which merges
//   A[first .. middle-1] and A[middle .. size-1]. Only the range is shown.
//   first middle size  0  1  2
//   input              3  1  2
//       1      2    3     1  2
//       0      1    3  1  2  3
//   sorted             1  2  3
//
// Bad arguments get one line on standard error and exit status 2; a trace that cannot
// be made for want of memory, or cannot be written, one line and exit status 1.
//
// It speaks the language that LANGUAGE, LC_ALL, LC_MESSAGES and LANG ask for (French for
// LANG=fr_FR.UTF-8), from the catalogue compiled in, whether or not that locale is
// installed; it never sets the C library's locale, so numbers read the same in every
// language.
#include "trace.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

trace::Language fromEnvironment() {
    return trace::languageOf({std::getenv("LANGUAGE"), std::getenv("LC_ALL"),
                              std::getenv("LC_MESSAGES"), std::getenv("LANG")});
}

// Out of memory there may be none left to throw std::bad_alloc with: the handler ends
// the program itself. Choosing the language allocates nothing, and the text is whole.
[[noreturn]] void outOfMemory() {
    const std::string_view said = fromEnvironment().text(trace::Msg::outOfMemory);
    std::fwrite(said.data(), 1, said.size(), stderr);
    std::fputc('\n', stderr);
    std::exit(1);
}

} // namespace

int main(int argc, char** argv) {
    std::set_new_handler(outOfMemory);
    const trace::Language lang = fromEnvironment();
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const trace::Outcome o = trace::run(args, stdin, lang);
    std::fputs(o.err.c_str(), stderr);
    if (std::fwrite(o.out.data(), 1, o.out.size(), stdout) != o.out.size() ||
        std::fflush(stdout) != 0) {
        const std::string reason = std::strerror(errno);
        std::fputs((lang.format(trace::Msg::cannotWrite, {o.what, reason}) + "\n").c_str(), stderr);
        return 1;
    }
    return o.status;
}
