// quoting.cpp - an argument as every message shows it, and the reasons given for refusing
// a name, a code or a value.
#include "quoting.hpp"
#include "trace.hpp"
#include "unicode_ranges.hpp"
#include "utf8.hpp"

#include <algorithm>
#include <iterator>
#include <span>

namespace trace {

namespace {

// Whether cp lies in one of the ranges, which are in order and apart.
bool within(std::span<const unicode::Range> ranges, char32_t cp) {
    const auto after =
        std::upper_bound(ranges.begin(), ranges.end(), cp,
                         [](char32_t c, const unicode::Range& r) { return c < r.first; });
    return after != ranges.begin() && cp <= std::prev(after)->last;
}

} // namespace

// Each character of the argument is shown as itself or escaped, whole: the cut comes
// before the first character that would take the bytes shown past 40. A format or
// separator character is always escaped, since a terminal obeys it unseen (U+202E turns
// the rest of the line around); a combining mark only where it would sit on the quote or
// on an escape, rather than on the character it follows in the argument.
namespace {

// The argument in quotes, cut short with "..." if it has more bytes than are shown.
struct Quoted {
    std::string text;
    bool cut = false;
};

Quoted quotedStart(std::string_view arg) {
    constexpr std::size_t shown = shownBytes;
    std::string q               = "'";
    std::size_t k               = 0;
    bool afterRaw               = false; // the character before was shown as itself
    while (k < arg.size()) {
        const auto c          = static_cast<unsigned char>(arg[k]);
        const utf8::Decoded d = utf8::decode(arg.substr(k));
        // A character beyond ASCII; C1 controls (U+0080 to U+009F), which some terminals
        // obey, are escaped byte by byte, as bytes that are not UTF-8 are.
        const bool character     = d.length > 0 && d.cp >= 0xa0;
        const std::size_t length = character ? d.length : 1;
        bool raw                 = false;
        std::string piece; // the character as it is shown
        if (character) {
            raw = !within(unicode::formatOrSeparator, d.cp) &&
                  (afterRaw || !within(unicode::combiningMark, d.cp));
            piece = raw ? std::string(arg.substr(k, length)) : utf8::escaped(d.cp);
        } else if (c >= 0x20 && c < 0x7f) {
            raw   = c != '\\' && c != '\'';
            piece = raw ? std::string{arg[k]} : std::string{'\\', arg[k]};
        } else if (c == '\n' || c == '\t' || c == '\r') {
            piece = {'\\', c == '\n' ? 'n' : c == '\t' ? 't' : 'r'};
        } else {
            piece = utf8::escapedByte(c);
        }
        if (k + length > shown) {
            break;
        }
        q += piece;
        k += length;
        afterRaw = raw;
    }
    q += "'";
    if (k < arg.size()) {
        q.insert(q.size() - 1, "...");
    }
    return {q, k < arg.size()};
}

} // namespace

// The start of a word whose end was not read: what quoted() shows of it, and that it is
// longer than that.
std::string quotedUnended(std::string_view start, Language lang) {
    return lang.format(Msg::cutShortUnended, {quotedStart(start).text, std::to_string(shownBytes)});
}

std::string quoted(std::string_view arg, Language lang) {
    const Quoted q = quotedStart(arg);
    return q.cut ? lang.format(Msg::cutShort, {q.text, std::to_string(arg.size())}) : q.text;
}

std::string refused(std::string_view arg, std::string_view why, Language lang) {
    return lang.format(Msg::refused, {quoted(arg, lang), why});
}

std::string unknownSort(Language lang) {
    return lang.format(Msg::unknownSort, {sortNames(", ", lang.text(Msg::lastOfList))});
}

std::string unknownCode(Language lang) {
    std::string names;
    for (const CodeInfo& c : codes) {
        names += (names.empty() ? "" : ", ") + std::string(c.name);
    }
    return lang.format(Msg::unknownCode, {format(lang.text(Msg::lastOfList), {names, "both"})});
}

std::string tooManyValues(std::size_t limit, Language lang) {
    return lang.format(Msg::tooManyValues, {std::to_string(limit)});
}

// The sorts' names with `between` between them, and the last two joined by the pattern
// `last`: "{0} or {1}" gives "insertion, rapide or fusion".
std::string sortNames(std::string_view between, std::string_view last) {
    std::string names(sorts.front().name);
    for (std::size_t k = 1; k + 1 < sorts.size(); ++k) {
        names += std::string(between) + std::string(sorts[k].name);
    }
    return format(last, {names, sorts.back().name});
}

} // namespace trace
