// SPDX-License-Identifier: MIT
#include "engine/ui/Sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/math.h"

namespace engine {
namespace {

using Field = std::function<float(Vector2)>;  // signed distance in icon units, [-1, 1] across the icon
constexpr float kPi = 3.14159265f;

// Distances are negative inside a shape, zero on its edge and positive outside. Union, Cut and
// SpriteSet::Draw depend on that sign.
float Circle(Vector2 p, Vector2 c, float r) { return glm::length(p - c) - r; }

// `half` includes the rounded corners: the box is shrunk by `round` and the distance then reduced
// by it. With half 0.5 and round 0.1, a point 0.7 to the right of the centre has q.x = 0.3 and a
// distance of 0.2. The min term supplies the negative values inside, where the length is zero.
float Box(Vector2 p, Vector2 c, Vector2 half, float round = 0.0f) {
    Vector2 q = glm::abs(p - c) - half + Vector2(round);
    return glm::length(glm::max(q, Vector2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - round;
}

float Segment(Vector2 p, Vector2 a, Vector2 b, float r) {
    Vector2 pa = p - a, ba = b - a;
    // h is how far along the segment the nearest point lies, clamped to its ends, which gives
    // round caps. The two ends must differ, or this divides by zero.
    float h = Math::Clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
    return glm::length(pa - ba * h) - r;
}

// Exact distance to a simple polygon (even-odd inside test).
float Polygon(Vector2 p, const std::vector<Vector2>& v) {
    // d stays a squared distance until the root at the end. The list must not be empty, and
    // neighbouring corners must differ, because each edge's squared length is a divisor below.
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        Vector2 e = v[j] - v[i], w = p - v[i];
        Vector2 b = w - e * Math::Clamp01(glm::dot(w, e) / glm::dot(e, e));
        d = std::min(d, glm::dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        // The sign flips for each edge that spans the point's height and lies to its right; an odd
        // number of flips means inside. Taking one end with >= and the other with < keeps a corner
        // shared by two edges from being counted twice.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Turns the point counter-clockwise, so a shape measured at the turned point appears turned
// clockwise by the same angle.
Vector2 Rotate(Vector2 p, float degrees) {
    float a = degrees * Math::Deg2Rad;
    return {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a)};
}

float Union(float a, float b) { return std::min(a, b); }
// Negating b makes its inside positive, so max removes it from a. Near a join the result can
// differ from the true distance, but its sign stays right.
float Cut(float a, float b) { return std::max(a, -b); }

float Heart(Vector2 q) {
    // Moves the point into the space of the formula below, where the tip is at the origin; in icon
    // units the tip is at about y = -0.84. The results are divided by 0.62 to return to icon
    // units.
    Vector2 p = q * 0.62f + Vector2(0.0f, 0.52f);
    // The heart is symmetric, so only the right half is worked out.
    p.x = std::abs(p.x);
    auto dot2 = [](Vector2 v) { return glm::dot(v, v); };
    if (p.y + p.x > 1.0f) return (std::sqrt(dot2(p - Vector2(0.25f, 0.75f))) - std::sqrt(2.0f) / 4.0f) / 0.62f;
    float m = std::min(dot2(p - Vector2(0.0f, 1.0f)), dot2(p - 0.5f * std::max(p.x + p.y, 0.0f)));
    return std::sqrt(m) * (p.x - p.y > 0 ? 1.0f : -1.0f) / 0.62f;
}

std::vector<Vector2> Star(int points, float outer, float inner, Vector2 centre = {0, 0}) {
    std::vector<Vector2> v;
    for (int i = 0; i < points * 2; ++i) {
        // Starts straight up and steps by half the spacing of the points: a star of 5 has 10
        // corners, 36 degrees apart, outer and inner in turn.
        float a = kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(points);
        float r = (i % 2 == 0) ? outer : inner;
        v.push_back(centre + r * Vector2(std::cos(a), std::sin(a)));
    }
    return v;
}

float Speaker(Vector2 p) {
    return Polygon(p, {{-0.8f, -0.3f}, {-0.4f, -0.3f}, {0.1f, -0.75f}, {0.1f, 0.75f}, {-0.4f, 0.3f}, {-0.8f, 0.3f}});
}

// `width` is the half-thickness of the strokes.
float Snowflake(Vector2 p, float width = 0.08f) {
    float d = 1e9f;
    // Each spoke runs through the centre, so three turns of 60 degrees make six arms.
    for (int k = 0; k < 3; ++k) {
        Vector2 q = Rotate(p, 60.0f * static_cast<float>(k));
        d = Union(d, Segment(q, {0, -0.85f}, {0, 0.85f}, width));
        for (float s : {1.0f, -1.0f}) {
            d = Union(d, Segment(q, {0, 0.5f * s}, {0.28f, 0.72f * s}, width * 0.9f));
            d = Union(d, Segment(q, {0, 0.5f * s}, {-0.28f, 0.72f * s}, width * 0.9f));
        }
    }
    return d;
}

float Flame(Vector2 p) {
    float d = Circle(p, {0, -0.35f}, 0.55f);
    d = Union(d, Polygon(p, {{-0.53f, -0.25f}, {0.53f, -0.25f}, {0.1f, 0.95f}, {-0.05f, 0.45f}, {-0.3f, 0.6f}}));
    // The hollow is cut last, so that it goes through both the round base and the tongues.
    return Cut(d, Circle(p, {0.0f, -0.45f}, 0.22f));
}

float Bolt(Vector2 p) {
    return Polygon(p, {{0.15f, 0.95f}, {-0.55f, -0.1f}, {-0.05f, -0.1f}, {-0.2f, -0.95f}, {0.55f, 0.15f}, {0.05f, 0.15f}});
}

// A field drawn at `scale` around `centre`.
float Placed(const std::function<float(Vector2)>& field, Vector2 p, Vector2 centre, float scale) {
    // Dividing the point by the scale resizes the shape but leaves the distance in the field's own
    // units; multiplying brings it back to icon units, so that Union and Cut compare like with
    // like. At scale 0.5, a field distance of 0.2 becomes 0.1.
    return field((p - centre) / scale) * scale;
}

float MineBody(Vector2 p) {
    float d = Circle(p, {0, 0}, 0.55f);
    // The spikes reach from 0.5 to 0.9 and the circle ends at 0.55, so the overlap leaves no gap
    // between them.
    for (int k = 0; k < 8; ++k) d = Union(d, Box(Rotate(p, 45.0f * static_cast<float>(k)), {0, 0.7f}, {0.08f, 0.2f}));
    return d;
}

float Mine(Vector2 p) { return Cut(MineBody(p), Circle(p, {-0.18f, 0.18f}, 0.14f)); }

// An arrow from the bottom-left corner to the top-right one; `q` is the point turned onto its axis.
Vector2 ArrowAxis(Vector2 p) { return Rotate(p, -45.0f); }
// Expects a point already turned by ArrowAxis. The shaft ends at 0.5, where the callers' heads
// overlap it; the two short strokes form the tail.
float ArrowShaft(Vector2 q) {
    float d = Segment(q, {-1.0f, 0}, {0.5f, 0}, 0.07f);
    for (float s : {1.0f, -1.0f}) d = Union(d, Segment(q, {-0.98f, 0}, {-0.72f, 0.2f * s}, 0.06f));
    return d;
}

// The power-up bar's icons.
float HealingIcon(Vector2 p) { return Cut(Heart(p), Union(Box(p, {0, 0.02f}, {0.36f, 0.11f}), Box(p, {0, 0.02f}, {0.11f, 0.36f}))); }

float BombBlastIcon(Vector2 p) {
    float d = Circle(p, {-0.18f, -0.22f}, 0.62f);
    d = Union(d, Box(Rotate(p - Vector2(0.24f, 0.2f), -40.0f), {0, 0}, {0.16f, 0.13f}));
    d = Union(d, Segment(p, {0.3f, 0.3f}, {0.5f, 0.52f}, 0.05f));
    // Eight rays make the spark, each starting 0.12 from its centre so that the middle stays open.
    for (int k = 0; k < 8; ++k) {
        Vector2 dir = Rotate({0, 1}, 45.0f * static_cast<float>(k));
        d = Union(d, Segment(p, Vector2(0.66f, 0.68f) + dir * 0.12f, Vector2(0.66f, 0.68f) + dir * 0.3f, 0.045f));
    }
    return d;
}

float IceArrowIcon(Vector2 p) {
    Vector2 q = ArrowAxis(p);
    float head = Polygon(q, {{1.0f, 0}, {0.6f, 0.24f}, {0.4f, 0}, {0.6f, -0.24f}});
    // The snowflake fills the corner above the arrow. Its strokes are thickened to 0.12 because
    // shrinking by 0.46 leaves about 0.055. The lambda is needed because Placed takes a field with
    // the point as its one argument.
    return Union(Union(ArrowShaft(q), head), Placed([](Vector2 v) { return Snowflake(v, 0.12f); }, p, {-0.48f, 0.48f}, 0.46f));
}

float FireArrowIcon(Vector2 p) {
    Vector2 q = ArrowAxis(p);
    float head = Polygon(q, {{1.0f, 0}, {0.5f, 0.26f}, {0.5f, -0.26f}});
    // The flame goes into the corner below the arrow, opposite to the snowflake of the ice arrow.
    return Union(Union(ArrowShaft(q), head), Placed(Flame, p, {0.46f, -0.42f}, 0.5f));
}

float FreezeMineIcon(Vector2 p) {
    // MineBody is used rather than Mine, so the small round highlight is not cut as well. At scale
    // 1.1 the spikes reach 0.99, just within the icon.
    return Cut(Placed(MineBody, p, {0, 0}, 1.1f), Placed([](Vector2 v) { return Snowflake(v, 0.14f); }, p, {0, 0}, 0.5f));
}

float BlastMineIcon(Vector2 p) { return Cut(Placed(MineBody, p, {0, 0}, 1.1f), Placed(Bolt, p, {0, 0}, 0.48f)); }

const std::vector<std::pair<std::string, Field>>& Icons() {
    // Built on the first call and kept. SpriteSet::Find and IsSpriteName both search this list, so
    // an entry added here is drawable and accepted as a name at once.
    static const std::vector<std::pair<std::string, Field>> icons = {
        {"heart", Heart},
        {"star", [](Vector2 p) { return Polygon(p, Star(5, 0.95f, 0.42f, {0, -0.06f})); }},
        {"coin", [](Vector2 p) { return Cut(Circle(p, {0, 0}, 0.9f), std::abs(glm::length(p) - 0.6f) - 0.08f); }},
        {"bomb", [](Vector2 p) {
             float d = Circle(p, {-0.1f, -0.15f}, 0.68f);
             d = Union(d, Box(Rotate(p - Vector2(0.36f, 0.46f), -40.0f), {0, 0}, {0.16f, 0.14f}));
             d = Union(d, Segment(p, {0.42f, 0.55f}, {0.62f, 0.78f}, 0.05f));
             return Union(d, Polygon(p, Star(4, 0.22f, 0.07f, {0.72f, 0.86f})));
         }},
        {"shield", [](Vector2 p) {
             return Union(Box(p, {0, 0.35f}, {0.72f, 0.5f}, 0.12f), Polygon(p, {{-0.72f, 0.3f}, {0.72f, 0.3f}, {0, -0.92f}}));
         }},
        {"lock", [](Vector2 p) {
             float body = Box(p, {0, -0.3f}, {0.65f, 0.5f}, 0.12f);
             // The absolute value turns a disc into its outline, and subtracting 0.11 gives a band
             // from radius 0.29 to 0.51. The box removes what is below y = 0.25, the circle's
             // centre, leaving the upper half as the shackle.
             float arc = Cut(std::abs(Circle(p, {0, 0.25f}, 0.4f)) - 0.11f, Box(p, {0, -0.2f}, {1, 0.45f}));
             return Cut(Union(body, arc), Circle(p, {0, -0.3f}, 0.13f));
         }},
        {"mine", Mine},
        {"flame", Flame},
        {"snowflake", [](Vector2 p) { return Snowflake(p); }},
        {"arrowUp", [](Vector2 p) {
             return Union(Polygon(p, {{-0.7f, 0.05f}, {0.7f, 0.05f}, {0, 0.9f}}), Box(p, {0, -0.4f}, {0.22f, 0.5f}));
         }},
        {"arrowLeft", [](Vector2 p) {
             // Turns the point so that the up arrow's shape can be reused: (-0.9, 0) becomes (0,
             // 0.9), the tip.
             Vector2 q(p.y, -p.x);
             return Union(Polygon(q, {{-0.7f, 0.05f}, {0.7f, 0.05f}, {0, 0.9f}}), Box(q, {0, -0.4f}, {0.22f, 0.5f}));
         }},
        {"arrowRight", [](Vector2 p) {
             // The opposite turn to arrowLeft: (0.9, 0) becomes the tip at (0, 0.9).
             Vector2 q(-p.y, p.x);
             return Union(Polygon(q, {{-0.7f, 0.05f}, {0.7f, 0.05f}, {0, 0.9f}}), Box(q, {0, -0.4f}, {0.22f, 0.5f}));
         }},
        {"speaker", [](Vector2 p) {
             // The box ends at x = 0.05, the centre of both rings, so only their right halves
             // remain as waves.
             float waves = Cut(std::abs(Circle(p, {0.05f, 0}, 0.45f)) - 0.07f, Box(p, {-0.5f, 0}, {0.55f, 1}));
             waves = Union(waves, Cut(std::abs(Circle(p, {0.05f, 0}, 0.75f)) - 0.07f, Box(p, {-0.5f, 0}, {0.55f, 1})));
             return Union(Speaker(p), waves);
         }},
        {"speakerOff", [](Vector2 p) {
             float x = Union(Segment(p, {0.35f, -0.35f}, {0.85f, 0.35f}, 0.08f),
                             Segment(p, {0.35f, 0.35f}, {0.85f, -0.35f}, 0.08f));
             return Union(Speaker(p), x);
         }},
        {"check", [](Vector2 p) {
             return Union(Segment(p, {-0.65f, 0.0f}, {-0.2f, -0.5f}, 0.13f), Segment(p, {-0.2f, -0.5f}, {0.7f, 0.55f}, 0.13f));
         }},
        {"cross", [](Vector2 p) {
             return Union(Segment(p, {-0.6f, -0.6f}, {0.6f, 0.6f}, 0.14f), Segment(p, {-0.6f, 0.6f}, {0.6f, -0.6f}, 0.14f));
         }},
        {"plus", [](Vector2 p) { return Union(Box(p, {0, 0}, {0.75f, 0.22f}, 0.06f), Box(p, {0, 0}, {0.22f, 0.75f}, 0.06f)); }},
        {"bolt", Bolt},
        {"play", [](Vector2 p) { return Polygon(p, {{-0.5f, -0.75f}, {0.75f, 0.0f}, {-0.5f, 0.75f}}); }},
        {"pause", [](Vector2 p) { return Union(Box(p, {-0.32f, 0}, {0.18f, 0.7f}), Box(p, {0.32f, 0}, {0.18f, 0.7f})); }},
        {"gift", [](Vector2 p) {
             float d = Union(Box(p, {0, -0.35f}, {0.7f, 0.5f}), Box(p, {0, 0.28f}, {0.82f, 0.17f}));
             d = Cut(d, Box(p, {0, -0.1f}, {0.1f, 1.0f}));
             d = Cut(d, Box(p, {0, 0.06f}, {1.0f, 0.05f}));
             // The bow is added after the ribbon cuts: its circles reach in to x = 0.08, and the
             // upright cut, 0.1 to each side, would shave them.
             return Union(d, Union(Circle(p, {-0.24f, 0.6f}, 0.16f), Circle(p, {0.24f, 0.6f}, 0.16f)));
         }},
        {"home", [](Vector2 p) {
             float d = Union(Polygon(p, {{-0.9f, 0.05f}, {0.9f, 0.05f}, {0, 0.85f}}), Box(p, {0, -0.4f}, {0.6f, 0.48f}));
             return Cut(d, Box(p, {0, -0.55f}, {0.18f, 0.35f}));
         }},
        {"retry", [](Vector2 p) {
             // The polygon opens a wedge in the ring, and the triangle below forms the arrowhead
             // beside that gap.
             float ring = Cut(std::abs(Circle(p, {0, 0}, 0.6f)) - 0.12f, Polygon(p, {{0, 0}, {1, 0.2f}, {1, 1}}));
             return Union(ring, Polygon(p, {{0.2f, 0.35f}, {0.95f, 0.35f}, {0.62f, 0.95f}}));
         }},
        {"crate", [](Vector2 p) {
             float frame = Cut(Box(p, {0, 0}, {0.85f, 0.85f}, 0.08f), Box(p, {0, 0}, {0.62f, 0.62f}));
             // The inner Cut is everything outside the frame's opening, so removing it from the
             // diagonal plank trims the plank to the opening.
             return Union(frame, Cut(Segment(p, {-0.62f, -0.62f}, {0.62f, 0.62f}, 0.12f), Cut(Box(p, {0, 0}, {2, 2}), Box(p, {0, 0}, {0.62f, 0.62f}))));
         }},
        {"stone", [](Vector2 p) {
             float d = Polygon(p, {{-0.85f, -0.6f}, {-0.55f, 0.55f}, {0.1f, 0.85f}, {0.8f, 0.45f}, {0.85f, -0.55f}, {0.2f, -0.85f}});
             return Cut(d, Segment(p, {-0.2f, 0.5f}, {0.1f, -0.1f}, 0.06f));
         }},
        {"hay", [](Vector2 p) {
             float d = Box(p, {0, 0}, {0.88f, 0.7f}, 0.25f);
             d = Cut(d, Box(p, {-0.38f, 0}, {0.06f, 1}));
             return Cut(d, Box(p, {0.38f, 0}, {0.06f, 1}));
         }},
        {"metal", [](Vector2 p) {
             float d = Box(p, {0, 0}, {0.85f, 0.85f}, 0.1f);
             for (float x : {-0.55f, 0.55f})
                 for (float y : {-0.55f, 0.55f}) d = Cut(d, Circle(p, {x, y}, 0.11f));
             return Cut(d, Box(p, {0, 0}, {0.35f, 0.35f}));
         }},
        {"bow", [](Vector2 p) {
             // The box removes the ring left of x = -0.2, which leaves the bow's curve on the
             // right.
             float arc = Cut(std::abs(Circle(p, {-0.55f, 0}, 0.95f)) - 0.09f, Box(p, {-1.0f, 0}, {0.8f, 1.2f}));
             float string = Segment(p, {0.05f, -0.75f}, {0.05f, 0.75f}, 0.03f);
             float arrow = Union(Segment(p, {-0.8f, 0}, {0.55f, 0}, 0.05f),
                                 Polygon(p, {{0.5f, -0.15f}, {0.85f, 0}, {0.5f, 0.15f}}));
             return Union(Union(arc, string), arrow);
         }},
        {"healing", HealingIcon},
        {"bombBlast", BombBlastIcon},
        {"iceArrow", IceArrowIcon},
        {"fireArrow", FireArrowIcon},
        {"freezeMine", FreezeMineIcon},
        {"blastMine", BlastMineIcon},
    };
    return icons;
}

}  // namespace

void SpriteSet::Forget() { icons_.clear(); }

std::optional<AtlasRegion> SpriteSet::Draw(const std::function<float(Vector2)>& field) const {
    const int n = kIconSize;
    auto region = atlas_.Allocate(n, n);
    // Nothing is remembered on failure, so Find tries the icon again the next time it is asked
    // for.
    if (!region) return std::nullopt;
    std::vector<std::uint8_t> pixels(static_cast<size_t>(n) * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Icon units: [-1, 1] across the inner (n - 2 * range) texels, y up.
            const float inner = static_cast<float>(n) - 2.0f * kFieldRange;
            // Samples at texel centres. With 96 texels and a range of 10, inner is 76, so the
            // first column lies at -47.5 / 38 = -1.25; this margin leaves room for the field to
            // fade beyond the icon's edge.
            Vector2 p((static_cast<float>(x) + 0.5f - n * 0.5f) / (inner * 0.5f),
                      (n * 0.5f - static_cast<float>(y) - 0.5f) / (inner * 0.5f));
            // One icon unit is half of inner, 38 texels at the present sizes.
            float texels = field(p) * inner * 0.5f;
            // The edge maps to 0.5, ten texels inside to 1 and ten outside to 0. Five texels
            // outside gives 0.25, stored as 64.
            float v = Math::Clamp01(0.5f - texels / (2.0f * kFieldRange));
            pixels[static_cast<size_t>(y) * n + static_cast<size_t>(x)] = static_cast<std::uint8_t>(std::lround(v * 255.0f));
        }
    atlas_.Write(*region, pixels.data(), n);
    return region;
}

// Shapes come first, then pictures, then icons, so a registered picture hides an icon of the same
// name but cannot replace a shape.
SpriteInfo SpriteSet::Find(std::string_view name) const {
    SpriteInfo s;
    if (name.empty() || name == "rect") return s;
    if (name == "rounded") return s.kind = SpriteKind::Rounded, s;
    if (name == "pill") return s.kind = SpriteKind::Pill, s;
    if (name == "circle") return s.kind = SpriteKind::Ellipse, s;
    if (name == "ring") return s.kind = SpriteKind::Ring, s;
    if (name == "disc") return s.kind = SpriteKind::SoftDisc, s;
    if (name == "vignette") return s.kind = SpriteKind::Vignette, s;
    // Without a picture atlas this step is skipped. A picture that fails to pack also comes back
    // empty, and the name is then tried as an icon.
    if (auto picture = pictures_ ? pictures_->Find(name) : std::nullopt) {
        s.kind = SpriteKind::Picture;
        s.region = *picture;
        return s;
    }
    auto it = icons_.find(name);
    if (it == icons_.end()) {
        const auto& icons = Icons();
        auto icon = std::find_if(icons.begin(), icons.end(), [&](const auto& i) { return i.first == name; });
        // The kind stays Solid, so `known` is what tells a wrong name from a plain rectangle.
        if (icon == icons.end()) return s.known = false, s;
        auto region = Draw(icon->second);
        if (!region) return s;  // a full atlas: a plain quad this frame, the atlas starts over next
        // The region is reused until Forget, which has to go with each clearing of the atlas.
        it = icons_.emplace(icon->first, *region).first;
    }
    s.kind = SpriteKind::Field;
    s.region = it->second;
    return s;
}

}  // namespace engine

bool IsSpriteName(std::string_view name) {
    // These names must match the ones SpriteSet::Find handles itself; a shape added there needs an
    // entry here.
    static constexpr std::string_view kShapes[] = {"", "rect", "rounded", "pill", "circle", "ring", "disc", "vignette"};
    if (std::find(std::begin(kShapes), std::end(kShapes), name) != std::end(kShapes)) return true;
    // The prefix is six characters long, so "glyph:" alone is refused and "glyph:A" accepted.
    if (name.rfind("glyph:", 0) == 0) return name.size() > 6;
    // Registered pictures are not looked up here; Pictures::Has answers for those.
    const auto& icons = engine::Icons();
    return std::any_of(icons.begin(), icons.end(), [&](const auto& i) { return i.first == name; });
}
