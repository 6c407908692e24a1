// main.cpp - tris_trace: each sort step by step, on the demonstration's sample or on given values.
//
// Run:  build/release/trace/tris_trace                 each sort on 3 2 8 4 1 6 7 5
//       build/release/trace/tris_trace rapide 5 -3 9 0 the quick sort on 5 -3 9 0
//       build/release/trace/tris_trace --worksheet rapide
//                                                      its rows to fill in, then the answer key
//       build/release/trace/tris_trace --help
//
// For example, `tris_trace fusion 3 1 2` prints
//
//   Tri Fusion: a row per fusion(A, first, middle, size), which merges
//   A[first .. middle-1] and A[middle .. size-1]; size is the index just past the
//   range, not a count. Only the range is shown.
//   first middle size  0  1  2
//   input              3  1  2
//       1      2    3     1  2
//       0      1    3  1  2  3
//   sorted             1  2  3
//
// Bad arguments get one line on standard error and exit status 2; a trace that cannot
// be made for want of memory, or cannot be written, and standard input that cannot be
// read, one line and exit status 1.
//
// It speaks the language that LANGUAGE, LC_ALL, LC_MESSAGES and LANG ask for (French for
// LANG=fr_FR.UTF-8), from the catalogue compiled in, whether or not that locale is
// installed, and writes it in the locale's character set (Latin-1 for
// LANG=fr_FR.ISO-8859-1), in English where that set cannot hold the language's words. It
// runs in the C library's "C" locale, so numbers read the same in every language.
#include "trace.hpp"

#include <langinfo.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

const char* firstSet(std::initializer_list<const char*> variables) {
    for (const char* name : variables) {
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0') {
            return value;
        }
    }
    return nullptr;
}

// The set of the locale the environment names for characters, as the C library has it:
// its locale is set for that alone, and put back to "C" at once. (newlocale would not
// touch it, but leaks the path it is given in LOCPATH.)
std::string charsetFromEnvironment() {
    const char* named    = firstSet({"LC_ALL", "LC_CTYPE", "LANG"});
    const bool installed = std::setlocale(LC_CTYPE, "") != nullptr;
    std::string set      = trace::charsetOf(named, installed ? nl_langinfo(CODESET) : nullptr);
    std::setlocale(LC_CTYPE, "C");
    return set;
}

// The words said when memory runs out: the catalogue's English, which every set holds,
// until the language is known (finding it takes memory too), then those of the language
// in the locale's set, held by outOfMemoryMessage.
std::string_view outOfMemoryWords;
std::string outOfMemoryMessage;

// Out of memory there may be none left to throw std::bad_alloc with: the handler ends
// the program itself, with a message that needs nothing more.
[[noreturn]] void outOfMemory() {
    std::fwrite(outOfMemoryWords.data(), 1, outOfMemoryWords.size(), stderr);
    std::fputc('\n', stderr);
    std::exit(1);
}

} // namespace

int main(int argc, char** argv) {
    outOfMemoryWords = trace::Language().text(trace::Msg::outOfMemory);
    std::set_new_handler(outOfMemory);
    const trace::Encoding encoding(charsetFromEnvironment());
    const trace::Language asked =
        trace::languageOf({std::getenv("LANGUAGE"), std::getenv("LC_ALL"),
                           std::getenv("LC_MESSAGES"), std::getenv("LANG")});
    const trace::Language lang = encoding.holds(asked) ? asked : trace::Language();
    outOfMemoryMessage         = encoding(std::string(lang.text(trace::Msg::outOfMemory)));
    outOfMemoryWords           = outOfMemoryMessage;

    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const trace::Outcome o = trace::run(args, stdin, lang);
    std::fputs(encoding(o.err).c_str(), stderr);
    const std::string out = encoding(o.out);
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
        const std::string reason = std::strerror(errno);
        std::fputs(encoding(lang.format(trace::Msg::cannotWrite, {o.what, reason}) + "\n").c_str(),
                   stderr);
        return 1;
    }
    return o.status;
}
