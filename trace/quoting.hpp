// quoting.hpp - an argument as every message shows it, and the reasons given for refusing
// a name, a code or a value.
#pragma once

#include "language.hpp"

#include <cstddef>
#include <string>
#include <string_view>

namespace trace {

// An argument as a message shows it: in quotes, with control characters, bytes that are
// not UTF-8, format and separator characters and a combining mark that has no character
// of its own to sit on escaped (\n, \x1b, \u202e), and a long one cut short after at most
// `shownBytes` bytes, with its length said.
std::string quoted(std::string_view arg, Language lang = {});

inline constexpr std::size_t shownBytes = 40; // of a long argument, at most

// The start of a word whose end was not read, as the reader of standard input names it:
// what quoted() shows of it, and that it is longer than that.
std::string quotedUnended(std::string_view start, Language lang = {});

// A refused argument as every message names it: "'12abc': " followed by why.
std::string refused(std::string_view arg, std::string_view why, Language lang = {});

// Why a name that is no sort of the table is refused: "unknown sort (insertion, ...)".
std::string unknownSort(Language lang = {});

// Why a code that is none of the table's is refused: "unknown code (library, taught or both)".
std::string unknownCode(Language lang = {});

// Why the value after the first `limit` ones is refused.
std::string tooManyValues(std::size_t limit, Language lang = {});

// The sorts' names with `between` between them, and the last two joined by the pattern
// `last`: "{0} or {1}" gives "insertion, rapide or fusion".
std::string sortNames(std::string_view between, std::string_view last);

} // namespace trace
