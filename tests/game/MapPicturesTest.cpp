// SPDX-License-Identifier: MIT
// The progress map's pictures: each feature's painting, byte for byte. Painting is a large share of
// a windowed start, and any way of making it cheaper must leave every pixel where it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Pictures.h"
#include "engine/ui/UiSystem.h"
#include "game/scenes/MapPictures.h"
#include "support/Harness.h"

namespace {

struct Painted {
    const char* feature;
    std::uint64_t hash;  // FNV-1a of the RGBA bytes
};

std::uint64_t Fnv(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

MapAreaDef Area(const char* feature) {
    MapAreaDef a;
    a.name = feature;
    a.feature = feature;
    a.sky = Color{0.56f, 0.83f, 0.96f, 1.0f};
    a.ground = Color{0.42f, 0.66f, 0.28f, 1.0f};
    a.featureColor = Color{0.35f, 0.66f, 0.27f, 1.0f};
    return a;
}

TEST(MapPicturesTest, EveryFeatureIsPaintedAsItWas) {
    const Painted painted[] = {
        {"trees", 9459467342288403309ull},
        {"hills", 16728218145562828534ull},
        {"water", 11855837538617667741ull},
        {"peaks", 16219286495613571222ull},
        {"dunes", 18201985519555599647ull},
        {"graves", 473237396138022496ull},
        {"lava", 1557994596072444575ull},
        {"castle", 4190326234209290166ull},
    };
    test::Harness h;
    std::vector<MapAreaDef> areas;
    for (const Painted& p : painted) areas.push_back(Area(p.feature));
    RegisterMapPictures(areas);
    auto& store = h.engine().GetSystem<engine::UiSystem>()->pictures();
    for (const Painted& p : painted) {
        const auto it = store.pictures.find(MapPictureName(Area(p.feature)));
        ASSERT_NE(it, store.pictures.end()) << p.feature;
        const std::vector<std::uint8_t> rgba = it->second.paint();
        ASSERT_EQ(rgba.size(), static_cast<size_t>(it->second.width * it->second.height * 4)) << p.feature;
        EXPECT_EQ(Fnv(rgba), p.hash) << p.feature;
    }
}

}  // namespace
