// values.cpp - values read from text: one, as parseValue reads it, or every one of standard
// input; and the blanks and commas that part them.
#include "values.hpp"
#include "quoting.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <iterator>
#include <optional>
#include <system_error>

namespace trace {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

// std::from_chars takes no '+', so that sign is stripped here.
// The reasons are the catalogue's texts, literals, and so end in a NUL.
const char* parseValue(std::string_view text, long& value, Language lang) {
    if (text.empty()) {
        return lang.text(Msg::empty).data();
    }
    const std::string_view digits = (text[0] == '+' || text[0] == '-') ? text.substr(1) : text;
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), isDigit)) {
        return lang.text(Msg::notDigits).data();
    }
    const std::string_view number = text[0] == '+' ? digits : text;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec == std::errc::result_out_of_range) {
        return lang.text(Msg::outOfRange).data();
    }
    return end == number.data() + number.size() ? nullptr : lang.text(Msg::notInteger).data();
}

namespace {

// Blanks as the page takes them (JavaScript's \s): space, \t, \n, \v, \f and \r, and
// beyond ASCII, in UTF-8, the no-break spaces, Unicode's spaces, the line and paragraph
// separators and the byte order mark.
bool isBlank(int c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

constexpr std::string_view wideBlanks[] = {"\u00a0", "\u1680", "\u2000", "\u2001", "\u2002",
                                           "\u2003", "\u2004", "\u2005", "\u2006", "\u2007",
                                           "\u2008", "\u2009", "\u200a", "\u2028", "\u2029",
                                           "\u202f", "\u205f", "\u3000", "\ufeff"};

// Whether s is the start of a blank beyond ASCII, not yet whole.
bool startsBlank(std::string_view s) {
    return std::any_of(std::begin(wideBlanks), std::end(wideBlanks),
                       [&](std::string_view b) { return b.size() > s.size() && b.starts_with(s); });
}

} // namespace

// The length of the blank that starts s, 0 if none does.
std::size_t blankAt(std::string_view s) {
    if (!s.empty() && isBlank(s[0])) {
        return 1;
    }
    const auto* wide = std::find_if(std::begin(wideBlanks), std::end(wideBlanks),
                                    [&](std::string_view b) { return s.starts_with(b); });
    return wide == std::end(wideBlanks) ? 0 : wide->size();
}

// Whether the byte at s[0] belongs to a value: neither a comma nor the start of a blank.
bool inValue(std::string_view s) {
    return s[0] != ',' && blankAt(s) == 0;
}

bool addEntries(std::string_view text, Separation& separation,
                std::vector<std::string_view>& entries) {
    bool holdsSome = false;
    for (std::size_t k = 0; k < text.size();) {
        if (text[k] == ',') {
            if (separation.comma()) {
                entries.emplace_back();
            }
            holdsSome = true;
            ++k;
        } else if (const std::size_t blank = blankAt(text.substr(k))) {
            k += blank;
        } else {
            std::size_t end = k;
            while (end < text.size() && inValue(text.substr(end))) {
                ++end;
            }
            entries.push_back(text.substr(k, end - k));
            separation.value();
            holdsSome = true;
            k         = end;
        }
    }
    return holdsSome;
}

std::vector<std::string_view> entriesOf(std::string_view text) {
    std::vector<std::string_view> entries;
    Separation separation;
    addEntries(text, separation, entries);
    if (separation.end()) {
        entries.emplace_back();
    }
    return entries;
}

namespace {

// A word of standard input, read a byte at a time in constant memory: its first bytes, as
// many as a message shows, and what of it a long needs, the sign and the digits after
// any leading zeros. It is refused as soon as no byte to come can make it a long.
class Word {
  public:
    // What quoted() shows, whole characters up to the 40th byte, and one byte more: a
    // word that ends before it is shown as the same argument would be.
    static constexpr std::size_t kept = shownBytes + 4;

    void add(char c, Language lang) {
        const bool first = start_.empty();
        if (start_.size() < kept) {
            start_ += c;
        }
        const bool digit = isDigit(c);
        if (why_ != nullptr) {
            // As parseValue says of the whole word: no integer at all before out of range.
            why_ = digit ? why_ : lang.text(Msg::notDigits).data();
            return;
        }
        if (first && (c == '+' || c == '-')) {
            number_ = std::string(c == '-' ? "-" : "");
            return;
        }
        if (!digit) {
            why_ = lang.text(Msg::notDigits).data();
            return;
        }
        digits_                   = true;
        const std::size_t signed_ = number_.starts_with('-') ? 1 : 0;
        if (c == '0' && number_.size() == signed_) {
            return; // a leading zero
        }
        number_ += c;
        if (number_.size() - signed_ >= 19) { // fewer digits always fit
            long v = 0;
            why_   = parseValue(number_, v, lang);
        }
    }

    bool empty() const {
        return start_.empty();
    }
    // Why it cannot be a long, whatever comes next; null while it still can be one.
    const char* why() const {
        return why_;
    }
    // Whether as much of it is kept as a message shows, and more.
    bool full() const {
        return start_.size() == kept;
    }
    std::string_view start() const {
        return start_;
    }

    // Once it has ended: null and its value, or why it is refused.
    const char* end(long& value, Language lang) const {
        if (why_ != nullptr || !digits_) {
            return why_ != nullptr ? why_ : lang.text(Msg::notDigits).data();
        }
        const bool zero = number_.empty() || number_ == "-";
        return parseValue(zero ? "0" : number_, value, lang);
    }

  private:
    std::string start_;
    std::string number_; // '-' for a minus, then the digits from the first that is not 0
    bool digits_     = false;
    const char* why_ = nullptr;
};

// Reads into buffer[0, size) what `in` has to give: through its file descriptor where it
// has one, so that a line typed or what a pipe holds is read as it comes, else through the
// C library's buffer; nothing else reads it, since what that buffer held would be passed
// over. Gives the bytes read, 0 at the end, -1 with errno set on an error.
long readSome(std::FILE* in, char* buffer, std::size_t size) {
    if (const int fd = fileno(in); fd >= 0) {
        ssize_t got = 0;
        do {
            got = ::read(fd, buffer, size);
        } while (got < 0 && errno == EINTR);
        return got;
    }
    const std::size_t got = std::fread(buffer, 1, size, in);
    return got == 0 && std::ferror(in) != 0 ? -1 : static_cast<long>(got);
}

} // namespace

Reading readValues(std::FILE* in, std::vector<long>& values, Language lang) {
    Word word;
    Separation separation;
    std::size_t line      = 1;
    std::size_t wordLine  = 1;
    std::size_t commaLine = 0; // of the last comma
    const auto refuse     = [&](std::size_t at, const std::string& shown, std::string_view why) {
        return Reading{
            lang.format(Msg::onLine, {std::to_string(at), lang.format(Msg::refused, {shown, why})}),
            2};
    };
    // One byte of a word, or what parts them: an ASCII blank, ' ' for a wider one, a comma,
    // or EOF. Gives the reading's end, if this is it.
    const auto step = [&](int c) -> std::optional<Reading> {
        if (c != EOF && c != ',' && !isBlank(c)) {
            wordLine = word.empty() ? line : wordLine;
            word.add(static_cast<char>(c), lang);
            if (word.why() != nullptr && word.full()) {
                return refuse(wordLine, quotedUnended(word.start(), lang), word.why());
            }
            return std::nullopt;
        }
        if (!word.empty()) {
            long v = 0;
            if (const char* why = word.end(v, lang)) {
                return refuse(wordLine, quoted(word.start(), lang), why);
            }
            values.push_back(v);
            word = Word();
            separation.value();
        }
        const bool emptyEntry = c == ',' ? separation.comma() : c == EOF && separation.end();
        if (emptyEntry) {
            return refuse(c == ',' ? line : commaLine, quoted("", lang), lang.text(Msg::empty));
        }
        commaLine = c == ',' ? line : commaLine;
        line += c == '\n' ? 1 : 0;
        return c == EOF ? std::optional<Reading>(Reading{}) : std::nullopt;
    };

    // The bytes read and not yet taken are buffer[at, size).
    std::array<char, 1 << 14> buffer{};
    std::size_t at   = 0;
    std::size_t size = 0;
    bool ended       = false; // nothing more comes: the end was read, or an error
    int error        = 0;     // the error's errno, or 0
    // Moves the bytes not yet taken to the buffer's start, and reads more after them.
    const auto readMore = [&] {
        std::memmove(buffer.data(), buffer.data() + at, size - at);
        size -= at;
        at             = 0;
        const long got = readSome(in, buffer.data() + size, buffer.size() - size);
        error          = got < 0 ? errno : 0;
        ended          = got <= 0;
        size += got > 0 ? static_cast<std::size_t>(got) : 0;
    };
    for (;;) {
        if (at == size) {
            if (!ended) {
                readMore();
                continue;
            }
            if (error != 0) {
                return {lang.format(Msg::cannotRead, {std::strerror(error)}), 1};
            }
            return *step(EOF);
        }
        const char c = buffer[at];
        if (word.empty() && isBlank(c)) {
            line += c == '\n' ? 1 : 0;
            ++at;
            continue;
        }
        // Most words are a sign and digits ended by an ASCII blank or a comma, and in
        // range: such a word is read whole, and any other byte by byte by step.
        if (word.empty() && (isDigit(c) || c == '-' || c == '+')) {
            // std::from_chars takes a '-' and no '+': after a '+', a digit must come.
            const char* const first = buffer.data() + at + (c == '+' ? 1 : 0);
            const char* const last  = buffer.data() + size;
            long v                  = 0;
            std::from_chars_result r{first, std::errc::invalid_argument};
            if (first < last && (c != '+' || isDigit(*first))) {
                r = std::from_chars(first, last, v);
            }
            const auto [end, ec] = r;
            if (ec == std::errc{} && end == last && !ended && size - at < buffer.size()) {
                readMore(); // it may go on in the bytes to come
                continue;
            }
            const bool whole = end < last ? isBlank(*end) || *end == ',' : ended && error == 0;
            if (ec == std::errc{} && whole) {
                values.push_back(v);
                separation.value();
                at = static_cast<std::size_t>(end - buffer.data());
                continue;
            }
        }
        const std::string_view rest(buffer.data() + at, size - at);
        if (startsBlank(rest) && !(ended && error == 0)) {
            // The bytes to come say whether it is a blank; none come after an error.
            if (ended) {
                return {lang.format(Msg::cannotRead, {std::strerror(error)}), 1};
            }
            readMore();
            continue;
        }
        const std::size_t blank = blankAt(rest);
        at += std::max<std::size_t>(blank, 1);
        if (std::optional<Reading> end = step(blank > 1 ? ' ' : static_cast<unsigned char>(c))) {
            return *end;
        }
    }
}

} // namespace trace
