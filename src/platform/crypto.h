// SPDX-License-Identifier: MIT
#pragma once
// Hashing, ciphers and text encodings, all published standards: MD5, DES-CBC with PKCS#7 padding,
// Base64 (standard alphabet, "=" padding, no line breaks), UTF-8 and UTF-16LE.
// Failures that input can cause come back as an empty optional, never as an exception.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Crypto {

using Bytes = std::vector<std::uint8_t>;
using DesBlock = std::array<std::uint8_t, 8>;

std::array<std::uint8_t, 16> Md5(std::string_view data);
/// 32 lower-case hexadecimal digits.
std::string Md5Hex(std::string_view data);

/// False for the published weak and semi-weak DES keys (parity bits ignored).
bool IsUsableDesKey(const DesBlock& key);
/// PKCS#7-pads `plain` to whole 8-byte blocks (always 1 to 8 bytes of padding), then enciphers it.
/// [Requires: IsUsableDesKey(key)]
Bytes DesCbcEncrypt(const DesBlock& key, const DesBlock& iv, const Bytes& plain);
/// Deciphers and removes the padding; empty when the length is not whole blocks or the padding is wrong.
std::optional<Bytes> DesCbcDecrypt(const DesBlock& key, const DesBlock& iv, const Bytes& cipher);

/// Padding to whole blocks of `blockSize` bytes (1..255).
Bytes Pkcs7Pad(Bytes data, std::size_t blockSize);
std::optional<Bytes> Pkcs7Unpad(Bytes data, std::size_t blockSize);

std::string Base64Encode(const Bytes& data);
/// Empty when `text` is not Base64 (a foreign character, a wrong length or padding).
std::optional<Bytes> Base64Decode(std::string_view text);

/// UTF-8 to UTF-16LE bytes, without a byte-order mark; a malformed UTF-8 sequence becomes U+FFFD.
Bytes Utf8ToUtf16Le(std::string_view text);
/// UTF-16LE bytes to UTF-8; empty for an odd byte count; a lone surrogate becomes U+FFFD.
std::optional<std::string> Utf16LeToUtf8(const Bytes& bytes);

}  // namespace Crypto
