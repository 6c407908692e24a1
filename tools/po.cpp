// po.cpp - reading a catalogue line by line, and writing the table.
#include "po.hpp"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <set>

namespace po {

namespace {

std::string where(const std::string& name, std::size_t line) {
    return line == 0 ? name : name + ":" + std::to_string(line);
}

} // namespace

Error::Error(const std::string& name, std::size_t line, const std::string& reason)
    : std::runtime_error(where(name, line) + ": " + reason), line_(line) {}

namespace {

bool blank(char c) {
    return c == ' ' || c == '\t';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isLower(char c) {
    return c >= 'a' && c <= 'z';
}

bool isUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

// Returns a view of the same characters, copying nothing, so it is good only while the text under
// s lives.
std::string_view trimLeft(std::string_view s) {
    while (!s.empty() && blank(s.front())) {
        s.remove_prefix(1);
    }
    return s;
}

// Reads what follows '\' at s[k], moving k past it; none when C has no such escape.
std::optional<unsigned> escape(std::string_view s, std::size_t& k) {
    // The two strings run in parallel: the letter at place p of plain stands for the byte at place
    // p of bytes, so 't' at place 1 gives a tab. A new escape has to go into both at the same
    // place.
    static constexpr std::string_view plain = "ntrbfva\\\"";
    static constexpr std::string_view bytes = "\n\t\r\b\f\v\a\\\"";
    if (k >= s.size()) {
        return std::nullopt;
    }
    if (const std::size_t p = plain.find(s[k]); p != std::string_view::npos) {
        ++k;
        return static_cast<unsigned char>(bytes[p]);
    }
    // Octal, one to three digits; hexadecimal, as many digits as follow, as C reads them.
    const bool hex   = s[k] == 'x';
    const int base   = hex ? 16 : 8;
    // A character that is no digit of the base gives -1: base itself stands in for anything
    // unknown, and 'a', worth 10, is also turned away when base is 8.
    const auto digit = [&](char c) {
        const int d = isDigit(c)             ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : base;
        return d < base ? d : -1;
    };
    // Hexadecimal digits begin after the 'x', octal ones at s[k] itself.
    const std::size_t start = k + (hex ? 1 : 0);
    std::size_t end         = start;
    unsigned value          = 0;
    while (end < s.size() && digit(s[end]) >= 0 && (hex || end - start < 3)) {
        // Held at 0x100, which no later digit can bring down again, so a long run of hexadecimal
        // digits cannot overflow and is still refused below. Octal 377 gives 255 and passes, 400
        // gives 256 and does not.
        value = std::min(0x100U, value * static_cast<unsigned>(base) +
                                     static_cast<unsigned>(digit(s[end++])));
    }
    // No digit at all covers both "\x" with nothing after it and a letter that C gives no meaning,
    // such as "\q". k is then left where it was.
    if (end == start || value > 0xff) {
        return std::nullopt;
    }
    k = end;
    return value;
}

// The string s holds, from its opening quote to its closing one, with nothing but blanks
// after it.
std::string quoted(std::string_view s, const std::string& name, std::size_t line) {
    if (s.empty() || s.front() != '"') {
        throw Error(name, line, "a string in double quotes was expected");
    }
    std::string text;
    std::size_t k = 1;
    while (k < s.size() && s[k] != '"') {
        if (s[k] != '\\') {
            text += s[k++];
            continue;
        }
        // at keeps the place of the backslash for the message, while k goes on to the character
        // after it, where escape begins to read.
        const std::size_t at               = k++;
        const std::optional<unsigned> byte = escape(s, k);
        if (!byte) {
            std::string reason(s.substr(at, 2));
            reason.insert(0, 1, '"');
            throw Error(name, line,
                        reason + R"(" is not an escape of C's (\n, \t, \", \\, \ooo, \xhh...))");
        }
        // The table builds its string_views from plain literals, whose length is counted up to the
        // first NUL, so the rest of the text would be lost.
        if (*byte == 0) {
            throw Error(name, line, "a NUL character, which a text of the table cannot hold");
        }
        text += static_cast<char>(*byte);
    }
    // This test comes before the next one because there, with k at the end, substr(k + 1) would
    // start past the end and throw std::out_of_range instead of an Error.
    if (k == s.size()) {
        throw Error(name, line, "a string not closed by a double quote");
    }
    if (!trimLeft(s.substr(k + 1)).empty()) {
        throw Error(name, line, "text after the string's closing quote");
    }
    return text;
}

// header() writes a msgctxt unquoted, as an enumerator of Msg, so it is held to ASCII letters and
// digits with a small letter first. An empty context, which is also what an entry without msgctxt
// has, is refused.
bool namesCode(std::string_view context) {
    return !context.empty() && isLower(context.front()) &&
           std::all_of(context.begin(), context.end(),
                       [](char c) { return isLower(c) || isUpper(c) || isDigit(c); });
}

// "nplurals=2; plural=(n > 1);" from the header's Plural-Forms line.
void readPluralForms(Catalogue& c, const std::string& header, const std::string& name,
                     std::size_t line) {
    static constexpr std::string_view field = "Plural-Forms:";
    std::size_t at                          = header.find(field);
    // The field counts only at the start of a line of the header: in "X-Plural-Forms:" the match
    // follows a '-', so the search goes on after it.
    while (at != std::string::npos && at != 0 && header[at - 1] != '\n') {
        at = header.find(field, at + 1);
    }
    if (at == std::string::npos) {
        return; // English's rule
    }
    // The view is taken of header first and cut afterwards: header.substr would make a temporary
    // string and leave the view dangling.
    std::string_view rest = header;
    rest                  = rest.substr(at + field.size());
    rest                  = rest.substr(0, rest.find('\n'));
    // take() eats rest from the front, so the whole value is kept here for the message.
    const std::string written(rest);
    const auto fail = [&] {
        throw Error(name, line,
                    "Plural-Forms must read \"nplurals=<1 to 6>; plural=<C expression of n>;\", "
                    "not \"" +
                        written + "\"");
    };
    // Takes one fixed word off the front of rest with the blanks on both sides of it, so that
    // "nplurals = 2" is refused but "nplurals=2 ; plural=n" is read. fail() throws, so nothing is
    // removed after a mismatch.
    const auto take = [&](std::string_view word) {
        rest = trimLeft(rest);
        if (!rest.starts_with(word)) {
            fail();
        }
        rest.remove_prefix(word.size());
        rest = trimLeft(rest);
    };
    take("nplurals=");
    // Just one digit is read: "12" is refused here, while 0 and 7 to 9 pass and are refused with
    // the rule below.
    if (rest.empty() || !isDigit(rest.front()) || (rest.size() > 1 && isDigit(rest[1]))) {
        fail();
    }
    c.nplurals = static_cast<std::size_t>(rest.front() - '0');
    rest.remove_prefix(1);
    take(";");
    take("plural=");
    // The rule ends at the first ';'. As take() has removed the blanks before it, an end of 0
    // means an empty rule, even when blanks were written.
    const std::size_t end = rest.find(';');
    // The rule is written into the table as C++: n, numbers, C's operators and blanks.
    static constexpr std::string_view allowed = "n0123456789 \t()<>=!&|?:%+-*/";
    if (c.nplurals < 1 || c.nplurals > 6 || end == std::string_view::npos || end == 0 ||
        rest.substr(0, end).find_first_not_of(allowed) != std::string_view::npos) {
        fail();
    }
    c.plural = std::string(rest.substr(0, end));
    while (!c.plural.empty() && blank(c.plural.back())) {
        c.plural.pop_back();
    }
}

// The entry being read, and what it has had so far.
struct Reading {
    // read() fills one of these at a time, and finish() checks it, moves its entry into the
    // catalogue and puts a fresh one in its place.
    Entry entry;
    bool open       = false;
    // These tell a field that is missing from one that is there but empty: the header is known by
    // a msgid that was given as "".
    bool hasContext = false, hasId = false, hasStr = false, hasForms = false;
    // Kept with their index, so msgstr[0] and msgstr[1] may stand in one entry but neither of them
    // twice.
    std::set<std::string> keywords;
    // Points into entry itself. Resizing entry.forms may move its strings, so the pointer is set
    // again after each resize.
    std::string* field = nullptr; // the string a line of "..." continues
    std::string last;             // the last keyword
};

} // namespace

// Goes through the text line by line, gathering an entry in r until finish() closes it. An entry
// is closed by a blank line or a comment, by the first keyword of the next one, or by the end of
// the text; whatever is wrong is thrown as an Error at once, so no partial catalogue is returned.
Catalogue read(std::string_view text, const std::string& name, std::string code) {
    Catalogue c;
    c.code = std::move(code);
    std::map<std::string, std::size_t> lineOf; // each name's entry, where it begins
    bool headerRead = false;
    bool fuzzy      = false; // "#, fuzzy" flags the entry that follows
    Reading r;

    // Does nothing when no entry is open, so blank lines and comments may follow one another.
    // Errors found here give the line where the entry begins, not the one being read.
    const auto finish = [&] {
        if (!r.open) {
            return;
        }
        Entry& e          = r.entry;
        const auto refuse = [&](const std::string& reason) { throw Error(name, e.line, reason); };
        if (!r.hasContext && r.hasId && e.id.empty()) {
            if (headerRead) {
                refuse("a second header (an entry with an empty msgid and no msgctxt)");
            }
            headerRead = true;
            // A header without a msgstr is read as an empty one, which leaves the catalogue's
            // default count and rule in place.
            readPluralForms(c, e.forms.empty() ? std::string() : e.forms[0], name, e.line);
        } else {
            if (!namesCode(e.context)) {
                refuse("an entry needs a msgctxt that names it in the code, such as \"help\"");
            }
            if (!r.hasId || e.id.empty()) {
                refuse("the entry \"" + e.context + "\" needs a msgid, its English text");
            }
            if (!r.hasStr && !r.hasForms) {
                refuse("the entry \"" + e.context + "\" needs a msgstr");
            }
            // An entry with both msgstr and msgstr[0] is refused either way: without msgid_plural
            // for having the second, with it for having the first.
            if (e.idPlural.empty() ? r.hasForms : r.hasStr) {
                refuse("the entry \"" + e.context + "\" takes " +
                       (e.idPlural.empty() ? "msgstr, having no msgid_plural"
                                           : "msgstr[0], msgstr[1]..., having a msgid_plural"));
            }
            // emplace leaves the first entry's line in place when the name is taken, which the
            // message then gives. Fuzzy entries take up their name too.
            if (const auto [it, added] = lineOf.emplace(e.context, e.line); !added) {
                refuse("a second entry \"" + e.context + "\" (the first at line " +
                       std::to_string(it->second) + ")");
            }
            c.entries.push_back(std::move(e));
        }
        // This also sets field to null, so a string after a blank line or a comment is refused
        // rather than added to the entry before.
        r = Reading();
    };

    std::size_t number = 0;
    while (!text.empty() || number == 0) {
        ++number;
        std::string_view line = text.substr(0, text.find('\n'));
        // The newline goes with its line. The last line may have none, and removing more than the
        // text holds would be undefined, hence the min.
        text.remove_prefix(std::min(text.size(), line.size() + 1));
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        const std::string_view content = trimLeft(line);
        // A '#' counts only in the first column; after blanks it goes on to the keyword test and
        // is refused there.
        if (content.empty() || line.front() == '#') {
            // A comment or a blank line ends the entry before; "#, fuzzy" flags the next.
            finish();
            if (line.starts_with("#,") && line.find("fuzzy") != std::string_view::npos) {
                // Set after finish(), so it cannot touch the entry just closed, and kept through
                // further comments and blank lines until the next entry opens and takes it.
                fuzzy = true;
            }
            continue;
        }
        if (content.front() == '"') {
            if (r.field == nullptr) {
                throw Error(name, number, "a string that continues no field");
            }
            *r.field += quoted(content, name, number);
            continue;
        }
        const std::string keyword(content.substr(0, content.find_first_of(" \t\"")));
        const std::string_view rest = content.substr(keyword.size());
        std::optional<std::size_t> form;
        if (keyword.starts_with("msgstr[") && keyword.ends_with(']') && keyword.size() > 8 &&
            std::all_of(keyword.begin() + 7, keyword.end() - 1, isDigit)) {
            // "msgstr[12]" has 10 characters, so a longer keyword has three digits or more. It
            // becomes 100 without being converted, which spares stoul an overflow and is still
            // beyond the 6 forms a language can have.
            form = keyword.size() > 10 ? 100 : std::stoul(keyword.substr(7));
        } else if (keyword != "msgctxt" && keyword != "msgid" && keyword != "msgid_plural" &&
                   keyword != "msgstr") {
            throw Error(name, number, "not a line of a catalogue");
        }
        if (rest.empty() || !blank(rest.front())) {
            throw Error(name, number, "a blank, then a string, after " + keyword);
        }
        // Without a blank line between, an entry begins at its msgctxt, or at its msgid
        // when it has none.
        if (r.open && (keyword == "msgctxt" || (keyword == "msgid" && r.last != "msgctxt"))) {
            finish();
        }
        if (!r.open) {
            r.open        = true;
            r.entry.line  = number;
            r.entry.fuzzy = fuzzy;
            fuzzy         = false;
        }
        if (!r.keywords.insert(keyword).second) {
            throw Error(name, number, keyword + " a second time in one entry");
        }
        r.last            = keyword;
        std::string value = quoted(trimLeft(rest), name, number);
        Entry& e          = r.entry;
        if (keyword == "msgctxt") {
            r.hasContext = true;
            r.field      = &e.context;
        } else if (keyword == "msgid") {
            r.hasId = true;
            r.field = &e.id;
        } else if (keyword == "msgid_plural") {
            r.field = &e.idPlural;
        } else {
            // A plain msgstr has no index and goes into forms[0], as msgstr[0] does; hasStr and
            // hasForms remember which it was.
            const std::size_t k            = form.value_or(0);
            (form ? r.hasForms : r.hasStr) = true;
            // Grows and never shrinks, so the forms may come in any order: msgstr[1] first makes
            // two places and leaves forms[0] empty until its own line.
            e.forms.resize(std::max(e.forms.size(), k + 1));
            r.field = &e.forms[k];
        }
        *r.field = std::move(value);
    }
    // The last entry may have no blank line after it to close it.
    finish();

    // The plural forms against the header's count, which may come after.
    const auto beyond = std::find_if(c.entries.begin(), c.entries.end(), [&](const Entry& e) {
        // With nplurals 2, msgstr[2] makes three forms and is refused. Fewer forms than the count
        // are let through, and header() leaves the missing ones empty.
        return !e.idPlural.empty() && e.forms.size() > c.nplurals;
    });
    if (beyond != c.entries.end()) {
        throw Error(name, beyond->line,
                    "the entry \"" + beyond->context + "\" has msgstr[" +
                        std::to_string(beyond->forms.size() - 1) + "], but Plural-Forms counts " +
                        std::to_string(c.nplurals));
    }
    return c;
}

std::string codeOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string file  = path.substr(slash == std::string::npos ? 0 : slash + 1);
    const auto lower        = [&](std::size_t k) { return k < file.size() && isLower(file[k]); };
    const auto upper        = [&](std::size_t k) { return k < file.size() && isUpper(file[k]); };
    // Two or three small letters, then perhaps '_' and two capitals. "pt_BR.po" gives n = 2 and
    // end = 5, leaving ".po"; "tris.po" gives n = 3 and leaves "s.po", which is refused.
    const std::size_t n     = lower(0) && lower(1) ? (lower(2) ? 3 : 2) : 0;
    const std::size_t end =
        n > 0 && file.size() > n && file[n] == '_' && upper(n + 1) && upper(n + 2) ? n + 3 : n;
    if (n == 0 || file.substr(end) != ".po") {
        throw Error(path, 0, "a catalogue is named by its language's code, as fr.po or pt_BR.po");
    }
    return file.substr(0, end);
}

std::string literal(std::string_view text) {
    if (text.empty()) {
        return "{}";
    }
    std::string s = "\"";
    for (const char c : text) {
        // Where char is signed, the bytes of UTF-8 beyond ASCII are negative and would pass for
        // control characters in the test against 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            s += '\\';
            s += c;
        } else if (c == '\n') {
            s += "\\n";
        } else if (c == '\t') {
            s += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            // Three octal digits, which no character that follows can lengthen.
            s += {'\\', static_cast<char>('0' + (byte >> 6)),
                  static_cast<char>('0' + ((byte >> 3) & 7)), static_cast<char>('0' + (byte & 7))};
        } else {
            s += c; // UTF-8 as it is: the sources are UTF-8
        }
    }
    return s + "\"";
}

namespace {

// Passes over fuzzy entries, so to its callers they are as good as absent. The pointer is into
// c.entries and holds while that is unchanged.
const Entry* find(const Catalogue& c, const std::string& context) {
    const auto it = std::find_if(c.entries.begin(), c.entries.end(),
                                 [&](const Entry& e) { return !e.fuzzy && e.context == context; });
    return it == c.entries.end() ? nullptr : &*it;
}

bool sameEnglish(const Entry& a, const Entry& b) {
    return a.id == b.id && a.idPlural == b.idPlural;
}

} // namespace

std::string header(const Catalogue& english, const std::vector<Catalogue>& languages) {
    // The order of keys is that of the enumerators, of names and of each language's rows, which is
    // what lets one Msg index all of them.
    std::vector<const Entry*> keys;
    for (const Entry& e : english.entries) {
        if (!e.fuzzy) {
            keys.push_back(&e);
        }
    }
    // At least 2, because the template's own row holds the msgid and the msgid_plural whatever its
    // header counts.
    std::size_t forms = std::max<std::size_t>(2, english.nplurals);
    for (const Catalogue& l : languages) {
        forms = std::max(forms, l.nplurals);
    }

    std::string out =
        R"(// catalogue.hpp - generated by tris_catalogue (tools/) from po/tris.pot and
// po/*.po: edit those, not this.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace trace {

// The catalogue's entries, by the msgctxt of each in the template.
enum class Msg : std::size_t {
)";
    for (const Entry* e : keys) {
        out += "    " + e->context + ",\n";
    }
    out += R"(};

namespace catalogue {

// Each entry's name, its msgctxt: what the page's module hands the page its words by.
inline constexpr std::string_view names[] = {
)";
    for (const Entry* e : keys) {
        out += "    \"" + e->context + "\",\n";
    }
    out += "};\n\ninline constexpr std::size_t entries = " + std::to_string(keys.size()) +
           ";\ninline constexpr std::size_t forms   = " + std::to_string(forms) +
           "; // the most plural forms of any language\n";
    out += R"(
// A language: its code, the plural form to use for a count n, each entry's forms (empty
// where its catalogue lacks the entry) and the entries of its catalogue that are none of
// the template's, or are for an English text that has changed since (their msgctxt, one
// a line).
struct Language {
    std::string_view code;
    std::size_t nplurals;
    std::size_t (*plural)(unsigned long n);
    std::array<std::array<std::string_view, forms>, entries> texts;
    std::string_view strays;
};
)";

    std::vector<const Catalogue*> all = {&english};
    std::transform(languages.begin(), languages.end(), std::back_inserter(all),
                   [](const Catalogue& l) { return &l; });
    for (const Catalogue* l : all) {
        // The code becomes part of a function's name, as in plural_pt_BR, so it must fit in a C++
        // identifier. The cast lets a rule that is a comparison serve as an index: "n != 1" gives
        // 0 for 1 and 1 for 5.
        out += "\ninline constexpr std::size_t plural_" + l->code +
               "(unsigned long n) {\n    return static_cast<std::size_t>(" + l->plural + ");\n}\n";
    }
    out += "\n// English first: the template's own texts.\ninline constexpr Language languages[] = "
           "{\n";
    for (const Catalogue* l : all) {
        out += "    {\"" + l->code + "\", " + std::to_string(l->nplurals) + ", plural_" + l->code +
               ", {{\n";
        for (const Entry* key : keys) {
            std::vector<std::string_view> texts;
            // The template is told by its address, not its code, and gives its msgid and
            // msgid_plural rather than its msgstr.
            if (l == &english) {
                texts = {key->id};
                if (!key->idPlural.empty()) {
                    texts.emplace_back(key->idPlural);
                }
            } else if (const Entry* e = find(*l, key->context); e && sameEnglish(*e, *key)) {
                // An entry without a plural has one text whatever the language counts.
                const std::size_t n = key->idPlural.empty() ? 1 : l->nplurals;
                for (std::size_t k = 0; k < n; ++k) {
                    texts.emplace_back(k < e->forms.size() ? e->forms[k] : std::string_view());
                }
            }
            // Empty forms at the end are the array's own empty ones.
            while (!texts.empty() && texts.back().empty()) {
                texts.pop_back();
            }
            std::string row;
            for (const std::string_view t : texts) {
                // literal() gives at least "{}", so row is empty only before the first text and
                // the comma falls right even after an empty form: "" and "b" give {}, "b".
                row += (row.empty() ? "" : ", ") + literal(t);
            }
            out += "        {{" + row + "}}, // " + key->context + "\n";
        }
        std::string strays;
        for (const Entry& e : l->entries) {
            // A template entry marked fuzzy is not found here, so a translation of it is a stray.
            const Entry* key = find(english, e.context);
            if (!e.fuzzy && (key == nullptr || !sameEnglish(e, *key))) {
                strays += e.context + "\n";
            }
        }
        out += "    }}, " + literal(strays) + "},\n";
    }
    out += "};\n\n} // namespace catalogue\n\n} // namespace trace\n";
    return out;
}

} // namespace po
