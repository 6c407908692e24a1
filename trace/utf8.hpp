// utf8.hpp - the one reader of UTF-8 in the trace module, and the escapes that stand for
// a character or a byte in ASCII: for the quoting of arguments, and for the characters
// that a locale's character set lacks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace trace::utf8 {

// A character read from the start of a text: its code point and the bytes it takes.
struct Decoded {
    char32_t cp        = 0;
    std::size_t length = 0; // 0: the text starts with no character
    friend bool operator==(const Decoded&, const Decoded&) = default;
};

// The character that starts s, or length 0 where s starts with no well-formed sequence:
// an empty text, a byte that starts none (10xxxxxx, or 11111xxx), a sequence cut short or
// broken by a byte that does not continue it, an overlong form, a surrogate
// (U+D800 .. U+DFFF), or a code point past U+10FFFF. An ASCII byte is a character of one
// byte.
Decoded decode(std::string_view s);

// A character's escape, as a shell's $'...' reads it back: "\u" and 4 hex digits,
// "\u00e9", or "\U" and 8 beyond U+FFFF, "\U0001f600".
std::string escaped(char32_t cp);

// A byte's escape: "\xc3".
std::string escapedByte(unsigned char b);

} // namespace trace::utf8
