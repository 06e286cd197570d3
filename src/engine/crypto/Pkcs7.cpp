// SPDX-License-Identifier: MIT
// PKCS#7 padding (RFC 5652, 6.3): n bytes of value n, 1 <= n <= block size, always present.
#include <cassert>

#include "platform/crypto.h"

namespace Crypto {

Bytes Pkcs7Pad(Bytes data, std::size_t blockSize) {
    assert(blockSize >= 1 && blockSize <= 255);
    std::size_t n = blockSize - data.size() % blockSize;
    data.insert(data.end(), n, static_cast<std::uint8_t>(n));
    return data;
}

std::optional<Bytes> Pkcs7Unpad(Bytes data, std::size_t blockSize) {
    if (data.empty() || data.size() % blockSize != 0) return std::nullopt;
    std::size_t n = data.back();
    if (n == 0 || n > blockSize) return std::nullopt;
    for (std::size_t i = data.size() - n; i < data.size(); ++i)
        if (data[i] != n) return std::nullopt;
    data.resize(data.size() - n);
    return data;
}

}  // namespace Crypto
