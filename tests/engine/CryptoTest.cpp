// SPDX-License-Identifier: MIT
// MD5, DES-CBC, Base64, PKCS#7 and UTF-16LE against published vectors and their failure cases.
#include <gtest/gtest.h>

#include "platform/crypto.h"

namespace {

using Crypto::Bytes;

// Reads two digits at a time, so "4100" gives the bytes 0x41 and 0x00. An odd last digit is
// dropped, and a pair that doesn't start with a hex digit makes stoi throw.
Bytes FromHex(std::string_view hex) {
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// Give it at most 16 hex digits, since the copy into the fixed block has no length check. With
// fewer, the remaining bytes stay 0.
Crypto::DesBlock Block(std::string_view hex) {
    Bytes b = FromHex(hex);
    Crypto::DesBlock out{};
    std::copy(b.begin(), b.end(), out.begin());
    return out;
}

Bytes FromText(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

TEST(CryptoTest, Md5MatchesTheReferenceDigests) {
    // RFC 1321, appendix A.5.
    EXPECT_EQ(Crypto::Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Crypto::Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // 80 characters don't fit in one 64-byte MD5 block, so this vector also tests carrying the
    // state from one block to the next.
    EXPECT_EQ(
        Crypto::Md5Hex("12345678901234567890123456789012345678901234567890123456789012345678901234567890"),
        "57edf4a22be3c955ac49da2e2107b67a");
}

TEST(CryptoTest, DesCbcMatchesTheStandardExampleAndAddsAFullPaddingBlock) {
    // The CBC example of FIPS 81: "Now is the time for all " under 0123456789abcdef, IV 1234567890abcdef.
    auto key = Block("0123456789abcdef");
    auto iv = Block("1234567890abcdef");
    Bytes cipher = Crypto::DesCbcEncrypt(key, iv, FromText("Now is the time for all "));
    ASSERT_EQ(cipher.size(), 32u);  // 24 bytes of text, then a whole block of padding
    // The published example has no padding, so only its three blocks are compared; the fourth is
    // the padding this function adds.
    EXPECT_EQ(Bytes(cipher.begin(), cipher.begin() + 24),
              FromHex("e5c7cdde872bf27c43e934008c389c0f683788499a7c05f6"));
    auto plain = Crypto::DesCbcDecrypt(key, iv, cipher);
    // Must stop the test on failure, because the next line dereferences the result.
    ASSERT_TRUE(plain);
    EXPECT_EQ(*plain, FromText("Now is the time for all "));
}

TEST(CryptoTest, DesCbcRefusesCipherTextThatIsNotOurs) {
    auto key = Block("0123456789abcdef");
    auto iv = Block("1234567890abcdef");
    Bytes cipher = Crypto::DesCbcEncrypt(key, iv, FromText("1"));
    EXPECT_FALSE(Crypto::DesCbcDecrypt(key, iv, {}));
    // Seven bytes are less than one cipher block, so there is nothing whole to decipher.
    EXPECT_FALSE(Crypto::DesCbcDecrypt(key, iv, Bytes(cipher.begin(), cipher.begin() + 7)));
    // Eight bytes of text encrypt to 16. Keeping just the first block drops the real padding, so
    // the text's own last byte, 0, is then read as a padding length.
    Bytes raw = Crypto::DesCbcEncrypt(key, iv, Bytes(8, 0x00));  // the first block deciphers to zeros
    EXPECT_FALSE(Crypto::DesCbcDecrypt(key, iv, Bytes(raw.begin(), raw.begin() + 8)));  // padding byte 0
}

TEST(CryptoTest, WeakAndSemiWeakKeysAreRefusedWhateverTheirParityBits) {
    // Encrypting twice with a weak key gives the text back, and semi-weak keys come in pairs that
    // undo each other, such as 01FE... and FE01.... The lowest bit of each key byte is parity and
    // takes no part in the cipher, so the check must ignore it.
    for (auto hex : {"0101010101010101", "FEFEFEFEFEFEFEFE", "E0E0E0E0F1F1F1F1", "1F1F1F1F0E0E0E0E",
                     "0000000000000000", "01FE01FE01FE01FE", "FE01FE01FE01FE01", "1FE01FE00EF10EF1"})
        EXPECT_FALSE(Crypto::IsUsableDesKey(Block(hex))) << hex;
    // Ordinary keys must still pass; the first is the one the cipher tests above use.
    EXPECT_TRUE(Crypto::IsUsableDesKey(Block("0123456789abcdef")));
    EXPECT_TRUE(Crypto::IsUsableDesKey(Block("133457799BBCDFF1")));
}

TEST(CryptoTest, Pkcs7AlwaysPadsAndChecksEveryPaddingByte) {
    // 0 to 16 covers empty input, both exact multiples of the block and the lengths between.
    for (size_t n = 0; n <= 16; ++n) {
        Bytes padded = Crypto::Pkcs7Pad(Bytes(n, 0xAA), 8);
        // The next multiple of 8 above n: 7 bytes pad to 8, but 8 bytes pad to 16.
        EXPECT_EQ(padded.size(), 8 * (n / 8 + 1)) << n;
        // The last byte holds the number of bytes added: for n = 5 that is 8 - 5 = 3.
        EXPECT_EQ(padded.back(), padded.size() - n) << n;
        EXPECT_EQ(Crypto::Pkcs7Unpad(padded, 8), Bytes(n, 0xAA)) << n;
    }
    EXPECT_FALSE(Crypto::Pkcs7Unpad(FromHex("4141414141414100"), 8));  // 0 is no padding length
    EXPECT_FALSE(Crypto::Pkcs7Unpad(FromHex("4141414141414109"), 8));  // longer than a block
    EXPECT_FALSE(Crypto::Pkcs7Unpad(FromHex("4141414141410303"), 8));  // one byte differs
    EXPECT_FALSE(Crypto::Pkcs7Unpad(FromHex("41414141414101"), 8));    // not whole blocks
    // A block made only of padding is valid and gives empty data, which is not the same as the
    // empty result of a failure.
    EXPECT_EQ(Crypto::Pkcs7Unpad(FromHex("0808080808080808"), 8), Bytes{});
}

TEST(CryptoTest, Base64UsesTheStandardAlphabetWithPaddingAndRefusesOtherText) {
    // RFC 4648, section 10.
    const std::pair<const char*, const char*> vectors[] = {{"", ""},
                                                           {"f", "Zg=="},
                                                           {"fo", "Zm8="},
                                                           {"foo", "Zm9v"},
                                                           {"foob", "Zm9vYg=="},
                                                           {"fooba", "Zm9vYmE="},
                                                           {"foobar", "Zm9vYmFy"}};
    for (auto [plain, encoded] : vectors) {
        EXPECT_EQ(Crypto::Base64Encode(FromText(plain)), encoded);
        EXPECT_EQ(Crypto::Base64Decode(encoded), FromText(plain));
    }
    // These two bytes split into the six-bit values 62, 63 and 60, so both symbols of the
    // alphabet, + and /, are used.
    EXPECT_EQ(Crypto::Base64Encode(FromHex("fbff")), "+/8=");
    // In turn: two wrong lengths, a foreign character, a line break, padding in the middle, too
    // much padding, and the URL-safe alphabet.
    for (auto bad : {"Zg=", "Zm9", "Zm9v!A==", "Zm9v\nYg==", "Zg==Zg==", "Z===", "-_8="})
        EXPECT_FALSE(Crypto::Base64Decode(bad)) << bad;
}

TEST(CryptoTest, Utf16LeRoundTripsEveryPlaneAndReplacesMalformedText) {
    // The low byte comes first: U+0041 is written 41 00.
    EXPECT_EQ(Crypto::Utf8ToUtf16Le("A"), FromHex("4100"));
    EXPECT_EQ(Crypto::Utf8ToUtf16Le("\xC3\xA9"), FromHex("e900"));              // é: one code unit
    EXPECT_EQ(Crypto::Utf8ToUtf16Le("\xE2\x82\xAC"), FromHex("ac20"));          // €
    // 0x1F600 - 0x10000 = 0xF600. Its upper ten bits, 0x3D, make D83D and its lower ten, 0x200,
    // make DE00; each is then written low byte first.
    EXPECT_EQ(Crypto::Utf8ToUtf16Le("\xF0\x9F\x98\x80"), FromHex("3dd800de"));  // U+1F600: a surrogate pair
    EXPECT_EQ(Crypto::Utf8ToUtf16Le(""), Bytes{});
    // The last string is given its length, because a plain literal would end at the zero byte.
    for (const std::string& s : std::vector<std::string>{
             "", "Mute", "d\xC3\xA9j\xC3\xA0 \xE2\x82\xAC \xF0\x9F\x98\x80", std::string("a\0b", 3)})
        EXPECT_EQ(Crypto::Utf16LeToUtf8(Crypto::Utf8ToUtf16Le(s)), s);
    // The literal is split because A is a hex digit and would join the escape. The bytes fd ff are
    // U+FFFD, the replacement character.
    EXPECT_EQ(Crypto::Utf8ToUtf16Le("\xFF"
                                    "A"),
              FromHex("fdff4100"));                                             // a stray byte
    // Each bad byte gets its own replacement, not each bad sequence: two here and for the
    // cut-short text, three for the surrogate.
    EXPECT_EQ(Crypto::Utf8ToUtf16Le("\xC0\xAF"), FromHex("fdfffdff"));          // an overlong form
    EXPECT_EQ(Crypto::Utf8ToUtf16Le("\xE2\x82"), FromHex("fdfffdff"));          // cut short
    EXPECT_EQ(Crypto::Utf8ToUtf16Le("\xED\xA0\x80"), FromHex("fdfffdfffdff"));  // an encoded surrogate
    EXPECT_FALSE(Crypto::Utf16LeToUtf8(FromHex("410042")));                     // odd byte count
    // D800 needs a low surrogate after it. The A that comes instead is kept and not swallowed with
    // the bad unit.
    EXPECT_EQ(Crypto::Utf16LeToUtf8(FromHex("00d84100")),
              "\xEF\xBF\xBD"
              "A");                                                     // lone high surrogate
    EXPECT_EQ(Crypto::Utf16LeToUtf8(FromHex("00dc")), "\xEF\xBF\xBD");  // lone low surrogate
}

}  // namespace
