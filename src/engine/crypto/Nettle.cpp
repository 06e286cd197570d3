// SPDX-License-Identifier: MIT
// MD5, DES-CBC and Base64 on nettle.
#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>
#include <nettle/md5.h>

#include <cassert>

#include "platform/crypto.h"

namespace Crypto {
namespace {

// Wraps nettle's hashing, cipher and Base64 calls in functions that take and return whole buffers.
// Encryption pads the plain text and then chains the blocks; decryption runs the same steps
// backwards and answers nullopt when the length, key or padding does not fit. Each call sets up
// its own context on the stack, so no state is carried from one call to the next.
const std::uint8_t* Data(std::string_view s) {
    return reinterpret_cast<const std::uint8_t*>(s.data());
}

// Nettle ignores the parity bits; a key it rejects is weak or semi-weak.
bool SetKey(des_ctx& ctx, const DesBlock& key) {
    return des_set_key(&ctx, key.data()) == 1;
}

}  // namespace

std::array<std::uint8_t, 16> Md5(std::string_view data) {
    md5_ctx ctx;
    md5_init(&ctx);
    md5_update(&ctx, data.size(), Data(data));
    std::array<std::uint8_t, 16> digest{};
    md5_digest(&ctx, digest.size(), digest.data());
    return digest;
}

std::string Md5Hex(std::string_view data) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(32);
    for (std::uint8_t b : Md5(data)) {
        // High half first: the byte 0x3f becomes "3f", and 16 bytes give 32 characters.
        hex += kDigits[b >> 4];
        hex += kDigits[b & 0x0f];
    }
    return hex;
}

bool IsUsableDesKey(const DesBlock& key) {
    des_ctx ctx;
    return SetKey(ctx, key);
}

Bytes DesCbcEncrypt(const DesBlock& key, const DesBlock& iv, const Bytes& plain) {
    des_ctx ctx;
    [[maybe_unused]] bool usable = SetKey(ctx, key);
    // Callers must have checked the key with IsUsableDesKey; a rejected one is a programming error
    // here, not a result to handle.
    assert(usable && "the DES key is checked when the settings are loaded");
    // Padding always adds 1 to 8 bytes, so 8 bytes of plain text give 16 of cipher text and empty
    // input gives 8.
    Bytes padded = Pkcs7Pad(plain, DES_BLOCK_SIZE);
    Bytes out(padded.size());
    DesBlock chain = iv;  // cbc_encrypt advances the IV in place
    cbc_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_encrypt), DES_BLOCK_SIZE, chain.data(),
                padded.size(), out.data(), padded.data());
    return out;
}

std::optional<Bytes> DesCbcDecrypt(const DesBlock& key, const DesBlock& iv, const Bytes& cipher) {
    // Padded output is never empty and is a whole number of blocks, so other lengths cannot come
    // from DesCbcEncrypt.
    if (cipher.empty() || cipher.size() % DES_BLOCK_SIZE != 0) return std::nullopt;
    des_ctx ctx;
    if (!SetKey(ctx, key)) return std::nullopt;
    Bytes out(cipher.size());
    // A copy, because decryption advances the IV as well and the caller's is const.
    DesBlock chain = iv;
    cbc_decrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_decrypt), DES_BLOCK_SIZE, chain.data(),
                cipher.size(), out.data(), cipher.data());
    // A wrong key usually shows up here, as padding that does not check out.
    return Pkcs7Unpad(std::move(out), DES_BLOCK_SIZE);
}

std::string Base64Encode(const Bytes& data) {
    // Raw encoding writes no terminator, and its length is exact: 4 bytes give 8 characters,
    // padding included.
    std::string text(BASE64_ENCODE_RAW_LENGTH(data.size()), '\0');
    base64_encode_raw(text.data(), data.size(), data.data());
    return text;
}

std::optional<Bytes> Base64Decode(std::string_view text) {
    // Nettle skips white space; a stored value never has any, so it is refused here.
    if (text.size() % 4 != 0 || text.find_first_of(" \t\r\n\f\v") != std::string_view::npos)
        return std::nullopt;
    base64_decode_ctx ctx;
    base64_decode_init(&ctx);
    // An upper bound taken from the text length; the real count comes back in `length` and the
    // buffer is cut to it below.
    Bytes out(BASE64_DECODE_LENGTH(text.size()));
    size_t length = out.size();
    if (!base64_decode_update(&ctx, &length, out.data(), text.size(), text.data())) return std::nullopt;
    // Fails when the text stops in the middle of a group or its padding is incomplete.
    if (!base64_decode_final(&ctx)) return std::nullopt;
    out.resize(length);
    return out;
}

}  // namespace Crypto
