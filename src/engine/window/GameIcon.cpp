// SPDX-License-Identifier: MIT
#include "engine/window/GameIcon.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

struct IconColor {
    float r, g, b, a;
};

constexpr float kPi = 3.14159265f;
constexpr int kSamples = 4;  // per axis: edges stay smooth at 16 px

// Most samples lie far from a shape's edge. The cheap tests below only turn away points that are
// clearly outside (by far more than a float's rounding), so every pixel comes out as the exact
// test alone would draw it, at a fraction of its cost (the window's icon is drawn at every start).
constexpr float kClearly = 1e-3f;

bool NearSegment(float px, float py, float ax, float ay, float bx, float by, float width) {
    const float reach = width + kClearly;
    if (px < std::min(ax, bx) - reach || px > std::max(ax, bx) + reach) return false;
    if (py < std::min(ay, by) - reach || py > std::max(ay, by) + reach) return false;
    float dx = bx - ax, dy = by - ay;
    float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - ax - t * dx, py - ay - t * dy) <= width;
}

bool InRoundedSquare(float x, float y, float radius) {
    float qx = std::max(std::abs(x - 0.5f) - (0.5f - radius), 0.0f);
    float qy = std::max(std::abs(y - 0.5f) - (0.5f - radius), 0.0f);
    // hypot(q, 0) is |q| exactly.
    if (qx == 0.0f || qy == 0.0f) return std::max(qx, qy) <= radius;
    return std::hypot(qx, qy) <= radius;
}

// The bow's wood: an arc bulging left, its tips at the string.
bool InBow(float x, float y) {
    const float cx = 0.70f, cy = 0.5f, r = 0.40f, half = 0.035f;
    const float dx = x - cx, dy = y - cy;
    if (dx >= 0.0f) return false;  // the angle is within a right angle of the axis there
    const float inner = r - half - kClearly, outer = r + half + kClearly, squared = dx * dx + dy * dy;
    if (squared < inner * inner || squared > outer * outer) return false;
    float angle = std::atan2(dy, dx);
    if (std::abs(angle) < 125.0f * kPi / 180.0f) return false;
    return std::abs(std::hypot(dx, dy) - r) <= half;
}

bool InArrowHead(float x, float y) {
    // A triangle pointing left with its tip at (0.12, 0.5).
    if (x < 0.12f || x > 0.24f) return false;
    return std::abs(y - 0.5f) <= (x - 0.12f) * 0.55f;
}

IconColor Sample(float x, float y) {
    if (!InRoundedSquare(x, y, 0.2f)) return {0, 0, 0, 0};
    if (InArrowHead(x, y)) return {0.85f, 0.87f, 0.9f, 1};
    if (NearSegment(x, y, 0.22f, 0.5f, 0.84f, 0.5f, 0.016f)) return {0.93f, 0.85f, 0.62f, 1};
    if (NearSegment(x, y, 0.76f, 0.5f, 0.86f, 0.42f, 0.02f) || NearSegment(x, y, 0.76f, 0.5f, 0.86f, 0.58f, 0.02f))
        return {0.86f, 0.2f, 0.18f, 1};  // fletching
    if (InBow(x, y)) return {0.79f, 0.55f, 0.23f, 1};
    const float sx = 0.70f - 0.40f * std::cos(55.0f * kPi / 180.0f);
    const float sy = 0.40f * std::sin(55.0f * kPi / 180.0f);
    if (NearSegment(x, y, sx, 0.5f - sy, 0.84f, 0.5f, 0.008f) || NearSegment(x, y, sx, 0.5f + sy, 0.84f, 0.5f, 0.008f))
        return {0.96f, 0.96f, 0.92f, 1};  // the drawn string
    float shade = 1.0f - 0.35f * y;  // lighter at the top
    return {0.20f * shade, 0.47f * shade, 0.33f * shade, 1};
}

}  // namespace

std::vector<unsigned char> DrawGameIcon(int size) {
    std::vector<unsigned char> pixels(static_cast<size_t>(size) * size * 4);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            std::array<float, 4> sum{};
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    IconColor c = Sample((px + (sx + 0.5f) / kSamples) / size, (py + (sy + 0.5f) / kSamples) / size);
                    sum[0] += c.r * c.a, sum[1] += c.g * c.a, sum[2] += c.b * c.a, sum[3] += c.a;
                }
            unsigned char* out = &pixels[(static_cast<size_t>(py) * size + px) * 4];
            float alpha = sum[3] / (kSamples * kSamples);
            for (int i = 0; i < 3; ++i)
                out[i] = static_cast<unsigned char>(sum[3] > 0 ? std::lround(255 * sum[i] / sum[3]) : 0);
            out[3] = static_cast<unsigned char>(std::lround(255 * alpha));
        }
    return pixels;
}

const std::vector<unsigned char>& WindowIcon() {
    static const std::vector<unsigned char> pixels = DrawGameIcon(kWindowIconSize);
    return pixels;
}

}  // namespace engine
