// SPDX-License-Identifier: MIT
#include "support/ReferenceCrypto.h"

#include <nettle/cbc.h>
#include <nettle/des.h>
#include <nettle/md5.h>

#include <cstdio>

namespace test {

// Computes an MD5 as lower-case hex and decrypts DES-CBC data, each in one call to Nettle's own
// functions.
std::string ReferenceMd5Hex(const std::string& text) {
    md5_ctx ctx;
    md5_init(&ctx);
    md5_update(&ctx, text.size(), reinterpret_cast<const uint8_t*>(text.data()));
    uint8_t digest[MD5_DIGEST_SIZE];
    md5_digest(&ctx, sizeof digest, digest);
    // Two digits for each of 16 bytes and one terminator make 33 chars; each snprintf overwrites
    // the terminator before it.
    char hex[2 * MD5_DIGEST_SIZE + 1];
    for (int i = 0; i < MD5_DIGEST_SIZE; ++i) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    return hex;
}

std::vector<std::uint8_t> ReferenceDesCbcDecrypt(const PrefsProtection& p,
                                                 const std::vector<std::uint8_t>& cipher) {
    des_ctx ctx;
    des_set_key(&ctx, p.desKey.data());
    // cbc_decrypt updates the IV it is given, so it works on a copy.
    auto iv = p.desIv;
    std::vector<uint8_t> plain(cipher.size());
    cbc_decrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_decrypt), DES_BLOCK_SIZE, iv.data(),
                cipher.size(), plain.data(), cipher.data());
    return plain;
}

}  // namespace test
