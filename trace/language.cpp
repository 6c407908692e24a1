// language.cpp - the catalogue's texts, their placeholders, and the language the
// environment asks for.
#include "language.hpp"
#include "utf8.hpp"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <iterator>

namespace trace {

namespace {

const catalogue::Language& entriesOf(std::size_t index) {
    return catalogue::languages[index];
}

// The language part of a locale's name: "fr" of "fr_FR.UTF-8@euro".
std::string_view languagePart(std::string_view name) {
    return name.substr(0, name.find_first_of("_.@"));
}

// As in the C library, only these two: C.UTF-8 is a locale like any other here.
bool isC(std::string_view name) {
    return name == "C" || name == "POSIX";
}

// The entry's text in the language at index, its plural form for n if there is an n;
// English where that language lacks it.
std::string_view textIn(std::size_t index, Msg msg, std::optional<unsigned long> n) {
    const auto entry             = static_cast<std::size_t>(msg);
    const catalogue::Language& l = entriesOf(index);
    const std::size_t form       = n ? std::min(l.plural(*n), l.nplurals - 1) : 0;
    const std::string_view t     = l.texts[entry][form];
    return t.empty() && index != 0 ? textIn(0, msg, n) : t;
}

std::string_view valueOf(const char* variable) {
    return variable == nullptr ? std::string_view() : std::string_view(variable);
}

} // namespace

std::optional<Language> Language::named(std::string_view name) {
    const auto* begin = std::begin(catalogue::languages);
    const auto* end   = std::end(catalogue::languages);
    // A code with its country ("pt_BR") first, then the language alone ("pt").
    for (const std::string_view wanted :
         {name.substr(0, name.find_first_of(".@")), languagePart(name)}) {
        const auto* it = std::find_if(
            begin, end, [&](const catalogue::Language& l) { return l.code == wanted; });
        if (it != end) {
            return Language(static_cast<std::size_t>(it - begin));
        }
    }
    return std::nullopt;
}

std::string_view Language::code() const {
    return entriesOf(index_).code;
}

std::string_view Language::text(Msg msg) const {
    return textIn(index_, msg, std::nullopt);
}

std::string_view Language::text(Msg msg, unsigned long n) const {
    return textIn(index_, msg, n);
}

std::string Language::format(Msg msg, std::initializer_list<std::string_view> args) const {
    return trace::format(text(msg), args);
}

std::string Language::format(Msg msg, std::span<const std::string_view> args) const {
    return trace::format(text(msg), args);
}

std::string format(std::string_view text, std::initializer_list<std::string_view> args) {
    return format(text, std::span(args.begin(), args.size()));
}

std::string format(std::string_view text, std::span<const std::string_view> args) {
    std::string s;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const std::size_t arg = k + 2 < text.size() && text[k] == '{' && text[k + 2] == '}'
                                    ? static_cast<std::size_t>(text[k + 1] - '0')
                                    : args.size();
        if (arg < args.size()) {
            s += args[arg];
            k += 2;
        } else {
            s += text[k];
        }
    }
    return s;
}

std::size_t columns(std::string_view text) {
    // Every byte but the continuation bytes 10xxxxxx begins a character.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    }));
}

Language languageOf(const LocaleVariables& variables) {
    std::string_view locale;
    for (const char* v : {variables.lcAll, variables.lcMessages, variables.lang}) {
        if (locale.empty()) {
            locale = valueOf(v);
        }
    }
    if (isC(locale)) {
        return {};
    }
    std::string_view list = valueOf(variables.language);
    if (list.empty()) {
        return Language::named(locale).value_or(Language());
    }
    while (!list.empty()) {
        const std::string_view wanted = list.substr(0, list.find(':'));
        list.remove_prefix(std::min(list.size(), wanted.size() + 1));
        if (isC(wanted)) {
            return {};
        }
        if (const std::optional<Language> l = Language::named(wanted)) {
            return *l;
        }
    }
    return {};
}

std::string charsetOf(const char* named, const char* installed) {
    const std::string_view name = valueOf(named);
    if (name.empty()) {
        return "UTF-8";
    }
    if (installed != nullptr) {
        return installed;
    }
    const std::size_t dot = name.find('.');
    const std::string_view set =
        dot == std::string_view::npos ? "" : name.substr(dot + 1, name.find('@') - dot - 1);
    return set.empty() ? "UTF-8" : std::string(set);
}

namespace {

// "UTF-8", "utf8", "UTF8": the catalogue's own set, which needs no conversion.
bool isUtf8(std::string_view charset) {
    std::string letters;
    for (const char c : charset) {
        if (c != '-' && c != '_') {
            letters += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return letters == "utf8";
}

// The escape of what starts s, as quoted() writes it, and how many bytes it stands for:
// \u00e9 or \U0001f600 for a character, \xc3 for a byte that starts none.
std::string escapeAt(std::string_view s, std::size_t& length) {
    const utf8::Decoded d = utf8::decode(s);
    length                = d.length > 0 ? d.length : 1;
    return d.length > 0 ? utf8::escaped(d.cp) : utf8::escapedByte(static_cast<unsigned char>(s[0]));
}

} // namespace

Encoding::Encoding(const std::string& charset) {
    if (!isUtf8(charset)) {
        // iconv_open says it fails by (iconv_t)-1, a pointer of all ones.
        iconv_t cd = iconv_open(charset.c_str(), "UTF-8");
        iconv_     = reinterpret_cast<std::uintptr_t>(cd) == ~std::uintptr_t{0} ? nullptr : cd;
    }
}

Encoding::~Encoding() {
    if (iconv_ != nullptr) {
        iconv_close(static_cast<iconv_t>(iconv_));
    }
}

std::string Encoding::operator()(std::string_view utf8) const {
    bool lost = false;
    return convert(utf8, lost);
}

std::string Encoding::convert(std::string_view utf8, bool& lost) const {
    if (iconv_ == nullptr) {
        return std::string(utf8);
    }
    const auto cd = static_cast<iconv_t>(iconv_);
    std::string out;
    char buffer[256];
    char* in         = const_cast<char*>(utf8.data()); // iconv's type; it only reads
    std::size_t left = utf8.size();
    while (left > 0) {
        char* to            = buffer;
        std::size_t room    = sizeof buffer;
        const std::size_t r = iconv(cd, &in, &left, &to, &room);
        const bool cannot   = r == static_cast<std::size_t>(-1) && errno != E2BIG;
        out.append(buffer, static_cast<std::size_t>(to - buffer));
        if (cannot) {
            // A character the set lacks, or a byte that is none: its escape, in ASCII.
            std::size_t skip = 0;
            out += convert(escapeAt({in, left}, skip), lost);
            in += skip;
            left -= skip;
            lost = true;
        }
    }
    return out;
}

bool Encoding::holds(Language lang) const {
    bool lost = false;
    for (std::size_t e = 0; e < catalogue::entries; ++e) {
        if (!catalogue::names[e].starts_with("page")) {
            for (const std::string_view form : catalogue::languages[lang.index_].texts[e]) {
                convert(form, lost);
            }
        }
    }
    return !lost;
}

} // namespace trace
