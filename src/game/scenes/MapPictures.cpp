// SPDX-License-Identifier: MIT
#include "game/scenes/MapPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>

#include "platform/ui.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr int kSamples = 3;  // per side of an edge pixel: smooth edges
constexpr float kCorner = 0.07f;  // rounded corners, in picture heights

// Picture space: x from 0 to kWidth / kHeight, y from 0 (bottom) to 1 (top).
constexpr float kAspect = static_cast<float>(kWidth) / static_cast<float>(kHeight);

Color Mix(Color a, Color b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
Color Shade(Color c, float k) { return {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), c.a}; }

float GroundLine(float x) { return 0.36f + 0.03f * std::sin(x * 3.1f) + 0.015f * std::sin(x * 7.3f + 1.0f); }

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    auto side = [](Vector2 p1, Vector2 p2, Vector2 p3) { return (p1.x - p3.x) * (p2.y - p3.y) - (p2.x - p3.x) * (p1.y - p3.y); };
    float d1 = side(p, a, b), d2 = side(p, b, c), d3 = side(p, c, a);
    bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

bool InBox(Vector2 p, float x0, float y0, float x1, float y1) { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }

// Far more than a float's rounding: a point this far outside a shape's box is outside the shape
// whatever the exact test would round to, so the cheap test only turns away what it would too.
constexpr float kClearly = 1e-3f;

bool InCircle(Vector2 p, Vector2 c, float r) {
    const Vector2 d = p - c;
    if (std::abs(d.x) > r + kClearly || std::abs(d.y) > r + kClearly) return false;
    return glm::length(d) <= r;
}

// Each feature paints over the sky and ground; an empty answer leaves the pixel as it was.
using Feature = std::optional<Color> (*)(Vector2, const MapAreaDef&);

struct Spot {
    float x, base, height;
};

// Where the trees stand: worked out once, not for every sample.
const std::vector<Spot>& TreeSpots() {
    static const std::vector<Spot> spots = [] {
        std::vector<Spot> v;
        for (int i = 0; i < 7; ++i) {
            float x = 0.18f + 0.22f * static_cast<float>(i) + 0.05f * std::sin(static_cast<float>(i) * 2.3f);
            v.push_back({x, GroundLine(x) - 0.04f - 0.05f * static_cast<float>(i % 2), 0.3f + 0.08f * static_cast<float>((i * 5) % 3)});
        }
        return v;
    }();
    return spots;
}

std::optional<Color> Trees(Vector2 p, const MapAreaDef& a) {
    for (const Spot& t : TreeSpots()) {
        if (std::abs(p.x - t.x) > 0.11f) continue;
        if (InBox(p, t.x - 0.018f, t.base - 0.05f, t.x + 0.018f, t.base + 0.02f)) return Color{0.45f, 0.3f, 0.18f, 1};
        for (int tier = 0; tier < 2; ++tier) {
            float y0 = t.base + static_cast<float>(tier) * t.height * 0.35f, w = 0.11f - 0.03f * static_cast<float>(tier);
            if (InTriangle(p, {t.x - w, y0}, {t.x + w, y0}, {t.x, y0 + t.height * 0.65f}))
                return Shade(a.featureColor, tier == 1 ? 1.2f : 1.0f);
        }
    }
    return std::nullopt;
}

std::optional<Color> Hills(Vector2 p, const MapAreaDef& a) {
    for (int i = 0; i < 4; ++i) {
        Vector2 c{0.1f + 0.5f * static_cast<float>(i), -0.05f};
        float r = 0.42f + 0.06f * static_cast<float>(i % 2);
        if (InCircle(p, c, r)) return Shade(a.featureColor, p.y > c.y + r * 0.8f ? 1.25f : 1.0f - 0.08f * static_cast<float>(i % 2));
    }
    for (int i = 0; i < 3; ++i) {
        Vector2 c{0.35f + 0.55f * static_cast<float>(i), 0.12f};
        if (InCircle(p, c, 0.035f)) return Color{0.98f, 0.85f, 0.3f, 1};  // flowers
    }
    return std::nullopt;
}

std::optional<Color> Water(Vector2 p, const MapAreaDef& a) {
    float shore = 0.3f + 0.04f * std::sin(p.x * 2.0f);
    if (p.y > shore) return std::nullopt;
    float wave = std::sin(p.x * 28.0f + p.y * 60.0f);
    Color c = Mix(a.featureColor, Shade(a.featureColor, 0.7f), (shore - p.y) * 2.5f);
    return wave > 0.93f ? Mix(c, Color{1, 1, 1, 1}, 0.6f) : c;
}

std::optional<Color> Peaks(Vector2 p, const MapAreaDef& a) {
    const float xs[] = {0.35f, 0.95f, 1.4f};
    const float hs[] = {0.78f, 0.92f, 0.7f};
    for (int i = 0; i < 3; ++i) {
        float x = xs[i], h = hs[i], w = 0.42f;
        if (!InTriangle(p, {x - w, 0.25f}, {x + w, 0.25f}, {x, h})) continue;
        if (p.y > h - 0.16f) return Color{0.97f, 0.98f, 1.0f, 1};  // snow
        return Shade(a.featureColor, p.x < x ? 1.12f : 0.9f);
    }
    return std::nullopt;
}

std::optional<Color> Dunes(Vector2 p, const MapAreaDef& a) {
    if (InCircle(p, {1.25f, 0.82f}, 0.09f)) return Color{1.0f, 0.93f, 0.55f, 1};  // the sun
    static const float bases[] = {GroundLine(0.35f) - 0.05f, GroundLine(1.15f) - 0.05f};
    for (int k = 0; k < 2; ++k) {
        const float x = k == 0 ? 0.35f : 1.15f, base = bases[k];
        if (InBox(p, x - 0.025f, base, x + 0.025f, base + 0.22f) || InCircle(p, {x, base + 0.22f}, 0.025f))
            return a.featureColor;
        if (InBox(p, x - 0.08f, base + 0.1f, x - 0.05f, base + 0.17f) || InBox(p, x - 0.08f, base + 0.09f, x, base + 0.115f))
            return a.featureColor;
        if (InBox(p, x + 0.05f, base + 0.07f, x + 0.08f, base + 0.14f) || InBox(p, x, base + 0.06f, x + 0.08f, base + 0.085f))
            return a.featureColor;
    }
    float dune = 0.26f + 0.06f * std::sin(p.x * 4.0f + 0.5f);
    if (p.y < dune) return Shade(a.ground, 0.9f + 0.1f * std::sin(p.x * 4.0f));
    return std::nullopt;
}

const std::vector<Spot>& GraveSpots() {
    static const std::vector<Spot> spots = [] {
        std::vector<Spot> v;
        for (int i = 0; i < 5; ++i) {
            float x = 0.16f + 0.3f * static_cast<float>(i);
            v.push_back({x, GroundLine(x) - 0.06f - 0.04f * static_cast<float>(i % 2), 0});
        }
        return v;
    }();
    return spots;
}

// Rounded stones and crosses by turns, under a crescent moon.
std::optional<Color> Graves(Vector2 p, const MapAreaDef& a) {
    if (InCircle(p, {1.28f, 0.8f}, 0.1f) && !InCircle(p, {1.32f, 0.83f}, 0.085f)) return Color{0.96f, 0.95f, 0.8f, 1};
    const auto& spots = GraveSpots();
    for (size_t i = 0; i < spots.size(); ++i) {
        const float x = spots[i].x, base = spots[i].base;
        if (std::abs(p.x - x) > 0.07f) continue;
        if (i % 2 == 0) {
            if (InBox(p, x - 0.055f, base, x + 0.055f, base + 0.13f) || InCircle(p, {x, base + 0.13f}, 0.055f))
                return Shade(a.featureColor, p.x < x - 0.035f ? 1.2f : 1.0f);
        } else if (InBox(p, x - 0.016f, base, x + 0.016f, base + 0.2f) || InBox(p, x - 0.06f, base + 0.12f, x + 0.06f, base + 0.15f)) {
            return a.featureColor;
        }
    }
    return std::nullopt;
}

std::optional<Color> Lava(Vector2 p, const MapAreaDef& a) {
    if (InTriangle(p, {0.55f, 0.3f}, {1.45f, 0.3f}, {1.0f, 0.82f}) && !InBox(p, 0.94f, 0.76f, 1.06f, 0.9f))
        return p.y > 0.7f && std::abs(p.x - 1.0f) < 0.05f + (0.82f - p.y) ? a.featureColor : Shade(a.ground, 0.75f);
    float river = 0.16f + 0.05f * std::sin(p.x * 5.0f);
    if (std::abs(p.y - river) < 0.045f) return Mix(a.featureColor, Color{1.0f, 0.9f, 0.4f, 1}, 1.0f - std::abs(p.y - river) / 0.045f);
    if (std::abs(p.x - 1.0f) < 0.03f && p.y > 0.2f && p.y < 0.78f && std::sin(p.y * 40.0f) > 0.0f) return a.featureColor;
    return std::nullopt;
}

std::optional<Color> Castle(Vector2 p, const MapAreaDef& a) {
    const float cx = kAspect * 0.5f, base = 0.3f;
    Color stone = a.featureColor;
    if (InBox(p, cx - 0.03f, base + 0.56f, cx, base + 0.66f) || InTriangle(p, {cx, base + 0.66f}, {cx, base + 0.6f}, {cx + 0.09f, base + 0.63f}))
        return Color{0.9f, 0.25f, 0.25f, 1};  // the flag
    if (InBox(p, cx - 0.055f, base, cx + 0.055f, base + 0.15f) || InCircle(p, {cx, base + 0.15f}, 0.055f))
        return Color{0.3f, 0.2f, 0.14f, 1};  // the gate
    for (float tx : {cx - 0.4f, cx + 0.4f, cx}) {
        float top = tx == cx ? base + 0.56f : base + 0.46f, w = tx == cx ? 0.11f : 0.09f;
        bool tower = InBox(p, tx - w, base, tx + w, top);
        bool merlon = InBox(p, tx - w, top, tx + w, top + 0.05f) && std::fmod(p.x - (tx - w) + 10.0f, 0.06f) < 0.035f;
        if (tower || merlon) return Shade(stone, p.x < tx ? 1.1f : 0.92f);
    }
    bool wall = InBox(p, cx - 0.4f, base, cx + 0.4f, base + 0.3f);
    bool crenel = InBox(p, cx - 0.4f, base + 0.3f, cx + 0.4f, base + 0.34f) && std::fmod(p.x + 10.0f, 0.06f) < 0.035f;
    if (wall || crenel) return stone;
    return std::nullopt;
}

Feature FeatureOf(const std::string& kind) {
    static const std::map<std::string, Feature> features = {
        {"trees", Trees}, {"hills", Hills}, {"water", Water}, {"peaks", Peaks},
        {"dunes", Dunes}, {"graves", Graves}, {"lava", Lava}, {"castle", Castle}};
    return features.at(kind);
}

// Samples sit on a grid of kSamples x kSamples per pixel whose middle one is the pixel's centre, so
// their places and the ground line are worked out once per column and row of that grid rather
// than for every sample.
constexpr int kColumns = kWidth * kSamples;
constexpr int kRows = kHeight * kSamples;

float GridX(int column) {
    return (static_cast<float>(column / kSamples) + (static_cast<float>(column % kSamples) + 0.5f) / kSamples) / kHeight;
}
float GridY(int row) {
    return 1.0f - (static_cast<float>(row / kSamples) + (static_cast<float>(row % kSamples) + 0.5f) / kSamples) / kHeight;
}

// What one painting keeps at hand: the area, its feature and the colours that stay the same.
struct Painting {
    explicit Painting(const MapAreaDef& area)
        : area(area), feature(FeatureOf(area.feature)), skyLow(Mix(area.sky, Color{1, 1, 1, 1}, 0.35f)),
          groundLow(Shade(area.ground, 0.82f)), gridX(kColumns), gridY(kRows), groundLine(kColumns) {
        for (int c = 0; c < kColumns; ++c) gridX[static_cast<size_t>(c)] = GridX(c);
        for (int r = 0; r < kRows; ++r) gridY[static_cast<size_t>(r)] = GridY(r);
        for (int c = 0; c < kColumns; ++c) groundLine[static_cast<size_t>(c)] = GroundLine(gridX[static_cast<size_t>(c)]);
    }
    const MapAreaDef& area;
    Feature feature;
    Color skyLow, groundLow;
    std::vector<float> gridX, gridY;  // each sample's place, worked out once per column and row
    std::vector<float> groundLine;
};

Color Backdrop(Vector2 p, float ground, const Painting& painting) {
    const MapAreaDef& a = painting.area;
    if (p.y < ground) return Mix(a.ground, painting.groundLow, (ground - p.y) * 2.5f);
    return Mix(painting.skyLow, a.sky, (p.y - 0.35f) / 0.65f);
}

// Outside the rounded corners the picture is see-through.
bool InsideFrame(Vector2 p) {
    Vector2 q = glm::abs(p - Vector2(kAspect * 0.5f, 0.5f)) - Vector2(kAspect * 0.5f - kCorner, 0.5f - kCorner);
    if (q.x <= 0.0f && q.y <= 0.0f) return true;  // away from the corners: the length below would be 0
    return glm::length(glm::max(q, Vector2(0.0f))) <= kCorner;
}

// Premultiplied, so see-through samples add no colour to an average.
Color Premultiplied(Color c) { return Color(Vector3(c) * c.a, c.a); }

// The sample at a point of the grid, premultiplied.
Color Sample(int column, int row, const Painting& painting) {
    const Vector2 p{painting.gridX[static_cast<size_t>(column)], painting.gridY[static_cast<size_t>(row)]};
    if (!InsideFrame(p)) return Color{0.0f};
    if (auto c = painting.feature(p, painting.area)) return Premultiplied(*c);
    return Premultiplied(Backdrop(p, painting.groundLine[static_cast<size_t>(column)], painting));
}

bool Differs(Color a, Color b) {
    const Color d = a - b;
    return glm::dot(d, d) > 0.01f * 0.01f;
}

// The rest of the kSamples x kSamples grid of an edge pixel, whose centre is already known.
Color Supersampled(int x, int y, Color centre, const Painting& painting) {
    Color sum = centre;
    for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx)
            if (sx != kSamples / 2 || sy != kSamples / 2) sum += Sample(x * kSamples + sx, y * kSamples + sy, painting);
    return sum / static_cast<float>(kSamples * kSamples);
}

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

void Store(Color c, std::uint8_t* rgba) {
    const Vector3 rgb = c.a > 0 ? Vector3(c) / c.a : Vector3(0.0f);
    rgba[0] = Byte(rgb.r);
    rgba[1] = Byte(rgb.g);
    rgba[2] = Byte(rgb.b);
    rgba[3] = Byte(c.a);
}

// Pixels that differ from a neighbour beside or above them, and those neighbours: the edges.
std::vector<bool> Edges(const std::vector<Color>& centre) {
    std::vector<bool> edge(centre.size(), false);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const size_t i = static_cast<size_t>(y * kWidth + x);
            if (x + 1 < kWidth && Differs(centre[i], centre[i + 1])) edge[i] = edge[i + 1] = true;
            if (y + 1 < kHeight && Differs(centre[i], centre[i + kWidth])) edge[i] = edge[i + kWidth] = true;
        }
    return edge;
}

// One sample at each pixel's centre, then the whole grid only at the edges, a small share of the
// picture.
std::vector<std::uint8_t> Paint(const MapAreaDef& area) {
    const Painting painting(area);
    constexpr int kMiddle = kSamples / 2;
    std::vector<Color> centre(static_cast<size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            centre[static_cast<size_t>(y * kWidth + x)] = Sample(x * kSamples + kMiddle, y * kSamples + kMiddle, painting);
    const std::vector<bool> edge = Edges(centre);
    std::vector<std::uint8_t> rgba(centre.size() * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const size_t i = static_cast<size_t>(y * kWidth + x);
            Store(edge[i] ? Supersampled(x, y, centre[i], painting) : centre[i], &rgba[i * 4]);
        }
    return rgba;
}

}  // namespace

std::string MapPictureName(const MapAreaDef& area) { return "map:" + area.name; }

void RegisterMapPictures(const std::vector<MapAreaDef>& areas) {
    for (const MapAreaDef& area : areas) Pictures::Register(MapPictureName(area), kWidth, kHeight, [area] { return Paint(area); });
}
