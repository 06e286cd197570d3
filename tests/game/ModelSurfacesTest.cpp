// SPDX-License-Identifier: MIT
// The models as data/models.json builds them: no two of a model's surfaces lie in the same plane
// facing the same way, where the depth test cannot choose and the picture flickers: none of the
// archer's in any outfit, and none of two different looks in any other model.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

json Read(const std::string& file) {
    json doc;
    std::ifstream(std::string(ARROWGUARD_CONTENT_DIR) + "/" + file) >> doc;
    return doc;
}

using Vec = std::array<double, 3>;

struct Box {
    std::string name;
    Vec lo, hi;  // in the model's frame
    std::string look;  // colour and glow: two faces that look alike cannot be told apart however they sort
};

Vec Get(const json& part, const char* key) {
    return part.contains(key) ? part[key].get<Vec>() : Vec{0, 0, 0};
}

bool Turned(const json& part) {
    return part.contains("rotation") && part["rotation"] != json::array({0, 0, 0});
}

// A part's joint in the model's frame; empty for a part turned itself or hanging from a turned one,
// whose faces this check leaves alone.
std::optional<Vec> Joint(const std::map<std::string, json>& parts, const json& part) {
    if (Turned(part)) return std::nullopt;
    Vec at = Get(part, "position");
    if (!part.contains("parent")) return at;
    const auto parent = Joint(parts, parts.at(part["parent"].get<std::string>()));
    if (!parent) return std::nullopt;
    for (int i = 0; i < 3; ++i) at[static_cast<size_t>(i)] += (*parent)[static_cast<size_t>(i)];
    return at;
}

std::vector<Box> Boxes(const json& model) {
    std::map<std::string, json> parts;
    for (const json& p : model["parts"]) parts[p["name"].get<std::string>()] = p;
    std::vector<Box> boxes;
    for (const auto& [name, part] : parts) {
        const auto joint = Joint(parts, part);
        if (part.value("mesh", "") != "box" || !joint) continue;
        const Vec offset = Get(part, "offset"), size = Get(part, "size");
        Box b{name, {}, {}, part.value("color", "") + part.value("emissive", "")};
        for (size_t i = 0; i < 3; ++i) {
            b.lo[i] = (*joint)[i] + offset[i] - size[i] / 2;
            b.hi[i] = (*joint)[i] + offset[i] + size[i] / 2;
        }
        boxes.push_back(b);
    }
    return boxes;
}

// The side of `a` and of `b` facing the same way on axis `axis` share a plane and an area.
bool SharedFace(const Box& a, const Box& b, size_t axis, bool upper) {
    constexpr double kApart = 1e-4;
    const double fa = upper ? a.hi[axis] : a.lo[axis], fb = upper ? b.hi[axis] : b.lo[axis];
    if (std::abs(fa - fb) > kApart) return false;
    for (size_t k = 0; k < 3; ++k)
        if (k != axis && std::min(a.hi[k], b.hi[k]) - std::max(a.lo[k], b.lo[k]) <= kApart) return false;
    return true;
}

void ExpectNoSharedFace(const Box& a, const Box& b) {
    for (size_t axis = 0; axis < 3; ++axis)
        for (bool upper : {false, true})
            EXPECT_FALSE(SharedFace(a, b, axis, upper))
                << a.name << " and " << b.name << " on the " << (upper ? "+" : "-") << "xyz"[axis] << " side";
}

TEST(ArcherModelTest, NoTwoSurfacesOfTheArcherShareAPlaneInAnyOutfit) {
    const std::vector<Box> boxes = Boxes(Read("models.json")["models"]["archer"]);
    ASSERT_GT(boxes.size(), 20u);
    // Which outfit a piece of clothing belongs to: pieces of two outfits are never worn together.
    std::map<std::string, int> outfitOf;
    const json outfits = Read("outfits.json")["outfits"];
    for (size_t i = 0; i < outfits.size(); ++i)
        for (const json& piece : outfits[i]["clothes"]) outfitOf[piece.get<std::string>()] = static_cast<int>(i);
    auto worn = [&](const Box& a, const Box& b) {
        const auto oa = outfitOf.find(a.name), ob = outfitOf.find(b.name);
        return oa == outfitOf.end() || ob == outfitOf.end() || oa->second == ob->second;
    };
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            if (worn(boxes[i], boxes[j])) ExpectNoSharedFace(boxes[i], boxes[j]);
        }
}

TEST(ModelSurfacesTest, NoTwoSurfacesOfAnyOtherModelShareAPlane) {
    const json models = Read("models.json")["models"];
    ASSERT_GT(models.size(), 5u);
    for (const auto& [model, def] : models.items()) {
        if (model == "archer") continue;
        SCOPED_TRACE(model);
        const std::vector<Box> boxes = Boxes(def);
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j)
                if (boxes[i].look != boxes[j].look) ExpectNoSharedFace(boxes[i], boxes[j]);
    }
}

}  // namespace
