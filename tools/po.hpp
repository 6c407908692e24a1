// po.hpp - the message catalogues in gettext's form (po/tris.pot, po/<code>.po) read
// into entries, and the C++ table that the trace module compiles written from them
// (language.hpp reads it). tris_catalogue runs both at build time; the tests run them on
// texts of their own.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace po {

// A catalogue that cannot be read, said as "<name>:<line>: <reason>", or "<name>: <reason>"
// for the whole file (line 0).
class Error : public std::runtime_error {
  public:
    Error(const std::string& name, std::size_t line, const std::string& reason);
    std::size_t line() const {
        return line_;
    }

  private:
    std::size_t line_;
};

// One entry, its strings with their escapes read (\n is a newline).
struct Entry {
    std::string context;            // msgctxt: the entry's name in the code, as "help"
    std::string id;                 // msgid: the English text
    std::string idPlural;           // msgid_plural, empty when the entry has no plural
    std::vector<std::string> forms; // msgstr, or msgstr[0], msgstr[1]...; "" where missing
    bool fuzzy       = false;       // marked "#, fuzzy": kept, but not used
    std::size_t line = 0;           // where it begins
};

struct Catalogue {
    std::string code;                // the language's code: "en" for the template, "fr"
    std::size_t nplurals = 2;        // from the header's Plural-Forms, English's without one
    std::string plural   = "n != 1"; // its rule, a C expression of n
    std::vector<Entry> entries;      // in the file's order, the header left out
};

// Reads the text of a catalogue; name says which one in errors. Refuses, with the line:
// a line that is none of a catalogue, a string that continues no field or is not closed,
// an escape other than C's, an entry without a msgctxt that names it in the code (a
// letter, then letters and digits), without a msgid or msgstr, with a field twice or a
// plural form that its header's Plural-Forms does not count, a second entry of one name,
// and a Plural-Forms it cannot read.
Catalogue read(std::string_view text, const std::string& name, std::string code);

// The code of a language's catalogue from its file's path, "fr" of "po/fr.po": a language
// code, with a country's after '_' ("pt_BR"). Refuses any other name.
std::string codeOf(const std::string& path);

// The C++ header: the entries by the template's msgctxt, and each language's texts, English
// first. An entry that a language lacks, marks fuzzy, or holds for another English text is
// left empty there (the program says it in English), and each entry of a language that the
// template lacks or holds for another English text is named in its strays: the tests, not
// the build, report them, so that a language half translated still builds.
std::string header(const Catalogue& english, const std::vector<Catalogue>& languages);

// A C++ string literal of text, {} when it is empty.
std::string literal(std::string_view text);

} // namespace po
