// SPDX-License-Identifier: MIT
// UTF-8 <-> UTF-16LE. Malformed input is replaced by U+FFFD rather than refused, as text codecs do.
#include "platform/crypto.h"

namespace Crypto {
namespace {

// Converts text between UTF-8 and little-endian UTF-16 by way of single code points. Going out,
// NextCodePoint reads one code point at a time and PutUnit writes it as one unit or a surrogate
// pair; coming back, units are paired up again and PutUtf8 writes the bytes. Broken sequences turn
// into this character, and only an odd byte count on the way back is refused.
constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Decodes one code point at `i` and advances past it; overlong forms, surrogates and values past
// U+10FFFF are malformed and consume one byte.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    // Covers stray continuation bytes, leads past 0xF4, and sequences cut off by the end of the
    // text, so the loop below never reads outside it.
    if (extra < 0 || c > 0xF4 || s.size() - i <= static_cast<std::size_t>(extra)) {
        ++i;
        return kReplacement;
    }
    // Keeps the payload bits of the lead byte: 5, 4 or 3 of them for 1, 2 or 3 extra bytes. E2 82
    // AC starts with 2, then becomes 0x82, then 0x20AC.
    char32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if (!IsContinuation(cc)) {
            // Only the lead is consumed, so a good character right after it survives: E2 41 gives
            // U+FFFD and then "A".
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    // Indexed by the extra bytes, this catches overlong forms: C0 AF decodes to 0x2F, below the
    // 0x80 that two bytes must reach.
    if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

void PutUnit(Bytes& out, char32_t unit) {
    out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    out.push_back(static_cast<std::uint8_t>(unit >> 8));
}

void PutUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

Bytes Utf8ToUtf16Le(std::string_view text) {
    Bytes out;
    // Enough for the worst case, one unit of two bytes for each input byte.
    out.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = NextCodePoint(text, i);
        if (cp < 0x10000) {
            PutUnit(out, cp);
        } else {
            // The remaining 20 bits are split in halves: U+1F600 leaves 0xF600, which gives D83D
            // and DE00.
            cp -= 0x10000;
            PutUnit(out, 0xD800 + (cp >> 10));
            PutUnit(out, 0xDC00 + (cp & 0x3FF));
        }
    }
    return out;
}

std::optional<std::string> Utf16LeToUtf8(const Bytes& bytes) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    auto unit = [&](std::size_t k) { return static_cast<char32_t>(bytes[2 * k] | (bytes[2 * k + 1] << 8)); };
    std::string out;
    const std::size_t units = bytes.size() / 2;
    for (std::size_t k = 0; k < units; ++k) {
        char32_t u = unit(k);
        // The bounds test comes before the next unit is read, so a high surrogate at the very end
        // falls through to the replacement.
        if (u >= 0xD800 && u <= 0xDBFF && k + 1 < units && unit(k + 1) >= 0xDC00 && unit(k + 1) <= 0xDFFF) {
            PutUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (unit(k + 1) - 0xDC00));
            // The low surrogate has been used up with its partner.
            ++k;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            PutUtf8(out, kReplacement);
        } else {
            PutUtf8(out, u);
        }
    }
    return out;
}

}  // namespace Crypto
