// SPDX-License-Identifier: MIT
#include "engine/prefs/WalCheck.h"

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/JsonRead.h"

namespace engine {
namespace {

constexpr std::uintmax_t kLargestWal = 256u << 20;  // the game's own stay far below: it checkpoints often
constexpr std::size_t kHeaderBytes = 32;
constexpr std::size_t kFrameHeaderBytes = 24;
constexpr std::uint32_t kMagic = 0x377f0682;  // the low bit says the checksums' byte order
constexpr std::uint32_t kVersion = 3007000;

std::uint32_t BigEndian(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

struct Checksum {
    std::uint32_t s1 = 0, s2 = 0;
    bool bigEndian = false;
    // SQLite's running sum over 8-byte steps of 32-bit words in the log's byte order.
    void Add(const unsigned char* p, std::size_t n) {
        for (std::size_t i = 0; i + 8 <= n; i += 8) {
            std::uint32_t a = Word(p + i), b = Word(p + i + 4);
            s1 += a + s2;
            s2 += b + s1;
        }
    }
    std::uint32_t Word(const unsigned char* p) const {
        return bigEndian ? BigEndian(p)
                         : std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
    }
};

bool ValidPageSize(std::uint32_t size) {
    return size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
}

}  // namespace

std::optional<std::string> DiscardedWal(const std::filesystem::path& wal) {
    std::string fault;
    auto text = ReadInputFile(wal, kLargestWal, fault);
    if (!text) return std::nullopt;  // none, or not a file SQLite could replay either
    const std::vector<unsigned char> log(text->begin(), text->end());
    if (log.size() <= kHeaderBytes) return std::nullopt;  // no frames: nothing to lose
    const unsigned char* h = log.data();
    const std::uint32_t magic = BigEndian(h);
    const std::uint32_t pageSize = BigEndian(h + 8);
    Checksum sum{0, 0, (magic & 1) != 0};
    sum.Add(h, 24);
    if ((magic & ~1u) != kMagic || BigEndian(h + 4) != kVersion || !ValidPageSize(pageSize) ||
        sum.s1 != BigEndian(h + 24) || sum.s2 != BigEndian(h + 28))
        return std::string("its header does not check");
    const std::size_t frameBytes = kFrameHeaderBytes + pageSize;
    bool broken = false;
    for (std::size_t at = kHeaderBytes; at + frameBytes <= log.size(); at += frameBytes) {
        const unsigned char* f = log.data() + at;
        const bool sameLog = BigEndian(f + 8) == BigEndian(h + 16) && BigEndian(f + 12) == BigEndian(h + 20);
        if (broken) {
            if (sameLog && BigEndian(f + 4) != 0) return std::string("a damaged frame before committed ones");
            continue;
        }
        if (!sameLog) return std::nullopt;  // frames of an earlier log, already in the main file
        sum.Add(f, 8);
        sum.Add(f + kFrameHeaderBytes, pageSize);
        broken = sum.s1 != BigEndian(f + 16) || sum.s2 != BigEndian(f + 20);
    }
    return std::nullopt;
}

}  // namespace engine
