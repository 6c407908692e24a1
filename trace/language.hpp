// language.hpp - the words of tris_trace in each language of its catalogue.
//
// The catalogue is po/tris.pot (the English, with a name for each entry) and one file a
// language, po/<code>.po; the build turns them into catalogue.hpp (tris_catalogue, of
// tools/), a table compiled into the trace module, so that tris_trace and the page's
// module read the same words and need no locale installed. A text's placeholders {0},
// {1}... are filled by `format`; numbers are put in as the code writes them, alike in
// every language.
#pragma once

#include "catalogue.hpp"

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace trace {

class Encoding;

class Language {
  public:
    constexpr Language() = default; // English, the catalogue's own

    // The language of a code or a locale's name: "fr", "fr_FR", "fr_FR.UTF-8@euro";
    // none when the catalogue has no such language.
    static std::optional<Language> named(std::string_view name);

    std::string_view code() const;

    // An entry's text, and the plural form of it that suits a count n. Where this
    // language's catalogue lacks the entry, the English.
    std::string_view text(Msg msg) const;
    std::string_view text(Msg msg, unsigned long n) const;

    // The entry's text with its placeholders {0}, {1}... filled by args in turn.
    std::string format(Msg msg, std::initializer_list<std::string_view> args) const;
    std::string format(Msg msg, std::span<const std::string_view> args) const;

    friend bool operator==(Language, Language) = default;

  private:
    friend class Encoding;
    explicit Language(std::size_t index) : index_(index) {}
    std::size_t index_ = 0; // in catalogue::languages
};

// An entry of the catalogue where a string is expected: it reads as its English text, so
// that what was written for English keeps working; Language::text gives it in another.
struct Words {
    Msg msg;
    constexpr operator std::string_view() const {
        return catalogue::languages[0].texts[static_cast<std::size_t>(msg)][0];
    }
};

// A text with its placeholders {0} .. {9} replaced by args in turn; any other brace, and
// a placeholder with no argument, stays as it is.
std::string format(std::string_view text, std::initializer_list<std::string_view> args);
std::string format(std::string_view text, std::span<const std::string_view> args);

// How many columns a UTF-8 text takes on a terminal: one a character, for the scripts of
// the catalogue's languages.
std::size_t columns(std::string_view text);

// The variables that choose the language of messages, as the environment holds them
// (null when unset).
struct LocaleVariables {
    const char* language   = nullptr; // LANGUAGE
    const char* lcAll      = nullptr; // LC_ALL
    const char* lcMessages = nullptr; // LC_MESSAGES
    const char* lang       = nullptr; // LANG
};

// The language they ask for, read as the C library reads them, without needing the
// locale installed: the first set of LC_ALL, LC_MESSAGES and LANG names the locale; if
// it is "C" or "POSIX", English, whatever LANGUAGE says. Otherwise
// LANGUAGE, a list of codes with ':' between them, chooses first: its first code that
// the catalogue has, English for "C" or "en", and English if it has none. Without
// LANGUAGE, the locale's language if the catalogue has it, else English. An empty
// variable counts as unset; LANGUAGE counts even when no locale is named at all.
Language languageOf(const LocaleVariables& variables);

// The character set to write in, as the C library names it ("UTF-8", "ISO-8859-1"), for
// the locale named by the first set of LC_ALL, LC_CTYPE and LANG (`named`, null if none
// is): the one the C library gives that locale where it is installed (`installed`,
// nl_langinfo(CODESET), null where it is not), else the one its name says
// ("fr_FR.ISO-8859-1"). UTF-8, the catalogue's own, where no locale is named or its name
// says none, as tris_trace speaks a language whether or not its locale is installed.
std::string charsetOf(const char* named, const char* installed);

// Text of the catalogue, in UTF-8, written in a character set by the C library's iconv.
// A character that the set lacks is written as quoted() escapes it, \u00e9; a language
// whose words the set cannot hold is better said in English (`holds`), as gettext says a
// program's own text in a locale of the C library's plain ASCII. A set that iconv does
// not know gets the UTF-8 as it is, as gettext's does.
class Encoding {
  public:
    explicit Encoding(const std::string& charset);
    ~Encoding();
    Encoding(const Encoding&)            = delete;
    Encoding& operator=(const Encoding&) = delete;

    std::string operator()(std::string_view utf8) const;

    // Whether the set holds every character of what tris_trace says in the language (the
    // page's words aside).
    bool holds(Language lang) const;

  private:
    std::string convert(std::string_view utf8, bool& lost) const;
    void* iconv_ = nullptr; // an iconv_t; null when the text is written as it is
};

} // namespace trace
