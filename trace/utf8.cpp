// utf8.cpp - the character that starts a text, as UTF-8 encodes it, and the escapes.
#include "utf8.hpp"

namespace trace::utf8 {

namespace {

constexpr char hex[] = "0123456789abcdef";

} // namespace

Decoded decode(std::string_view s) {
    if (s.empty()) {
        return {};
    }
    const auto byte       = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(0);
    if (b < 0x80) {
        return {b, 1};
    }
    // The first byte says the length: 110xxxxx two bytes, 1110xxxx three, 11110xxx four,
    // each byte after it 10xxxxxx.
    const std::size_t length = b >= 0xf8 ? 0 : b >= 0xf0 ? 4 : b >= 0xe0 ? 3 : b >= 0xc0 ? 2 : 0;
    if (length == 0 || s.size() < length) {
        return {};
    }
    char32_t cp = b & (0x7f >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xc0) != 0x80) {
            return {};
        }
        cp = (cp << 6) | (byte(k) & 0x3f);
    }
    // Only the shortest form of a code point counts: an overlong one is how a NUL or a
    // quote slips past a check of the bytes.
    constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool surrogate       = cp >= 0xd800 && cp <= 0xdfff;
    if (cp < least[length] || surrogate || cp > 0x10ffff) {
        return {};
    }
    return {cp, length};
}

std::string escaped(char32_t cp) {
    const std::size_t width = cp > 0xffff ? 8 : 4;
    std::string e           = width == 8 ? "\\U" : "\\u";
    for (std::size_t k = width; k-- > 0;) {
        e += hex[(cp >> (4 * k)) & 15];
    }
    return e;
}

std::string escapedByte(unsigned char b) {
    return {'\\', 'x', hex[b >> 4], hex[b & 15]};
}

} // namespace trace::utf8
