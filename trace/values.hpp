// values.hpp - values read from text, as tris_trace and the page take them: a base-10
// long, and values parted by blanks or commas, on standard input or in the arguments.
#pragma once

#include "language.hpp"

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace trace {

// A base-10 long: an optional sign, then one digit or more, and nothing else. Returns
// nullptr and sets value, or says what is wrong with the text.
const char* parseValue(std::string_view text, long& value, Language lang = {});

// What reading values from a stream came to: no message and status 0, or the message
// (without the program's name) and its status, 2 for a bad value and 1 when the stream
// cannot be read.
struct Reading {
    std::string why;
    int status = 0;
};

// Reads values from `in` to its end into `values`, parted by blanks or commas as the
// arguments are, an empty entry refused; a refused value is named with its line.
Reading readValues(std::FILE* in, std::vector<long>& values, Language lang = {});

// The length of the blank that starts s, 0 if none does: blanks as the page takes them
// (JavaScript's \s), ASCII's and, in UTF-8, Unicode's.
std::size_t blankAt(std::string_view s);

// Whether the byte at s[0] belongs to a value: neither a comma nor the start of a blank.
bool inValue(std::string_view s);

// What parts values, in the arguments and on standard input alike: blanks or a comma
// between two, and an empty entry where a comma has no value on one side. Told of each
// value and each comma in turn, then of the end, it says where an empty entry lies; the
// blanks part values and are told nothing.
class Separation {
  public:
    void value() {
        valueSinceComma_ = true;
    }
    // Whether an empty entry comes before this comma: no value since the start or the
    // last comma.
    bool comma() {
        const bool empty = !valueSinceComma_;
        valueSinceComma_ = false;
        afterComma_      = true;
        return empty;
    }
    // Whether an empty entry comes after the last comma.
    bool end() const {
        return afterComma_ && !valueSinceComma_;
    }

  private:
    bool valueSinceComma_ = false;
    bool afterComma_      = false;
};

// The entries of a text, as the page's Values field holds them and as an argument of
// tris_trace does: blanks or a comma between two, an empty entry where a comma has no
// value on one side; a text of blanks alone holds none.
std::vector<std::string_view> entriesOf(std::string_view text);

// The same for texts read in turn, tris_trace's arguments, between which `separation`
// carries on: text's entries are added to `entries`, the empty one at the end left for
// the caller to add once the last text is read (separation.end()). Whether text held a
// value or a comma.
bool addEntries(std::string_view text, Separation& separation,
                std::vector<std::string_view>& entries);

} // namespace trace
