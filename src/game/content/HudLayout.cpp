// SPDX-License-Identifier: MIT
#include "game/content/HudLayout.h"

#include <algorithm>
#include <cassert>
#include <map>
#include <vector>

#include "platform/data.h"
#include "platform/ui.h"

namespace {

using Kind = HudLayout::Kind;

// The closed list of keys each kind may carry. ReadWidget rejects the rest, so a new member has to
// be added here as well as read there. The lists are static, so the returned reference stays
// valid.
const std::vector<std::string_view>& MembersOf(Kind kind) {
    static const std::vector<std::string_view> rect = {"anchor", "pivot", "position", "size"};
    static const std::vector<std::string_view> image = {"anchor", "pivot", "position", "size", "sprite", "color"};
    static const std::vector<std::string_view> text = {"anchor", "pivot", "position", "size", "text",
                                                       "fontSize", "color", "align", "outline"};
    static const std::vector<std::string_view> button = {"anchor", "pivot", "position", "size", "label",
                                                         "labelSize", "color", "sprite", "pad"};
    switch (kind) {
        case Kind::Rect: return rect;
        case Kind::Image: return image;
        case Kind::Text: return text;
        case Kind::Button: return button;
    }
    // Reached only by a value outside the enum; the switch covers each named kind.
    return rect;
}

TextAnchor ReadAlign(const DataNode& n) {
    // Names match exactly, case included. The map is built once, on the first call, and
    // std::less<> lets it be searched with other string types without making a std::string.
    static const std::map<std::string, TextAnchor, std::less<>> names = {
        {"UpperLeft", TextAnchor::UpperLeft},     {"UpperCenter", TextAnchor::UpperCenter},
        {"UpperRight", TextAnchor::UpperRight},   {"MiddleLeft", TextAnchor::MiddleLeft},
        {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
        {"LowerLeft", TextAnchor::LowerLeft},     {"LowerCenter", TextAnchor::LowerCenter},
        {"LowerRight", TextAnchor::LowerRight}};
    auto it = names.find(n.AsString());
    if (it == names.end()) n.Fail("expected Upper, Middle or Lower followed by Left, Center or Right");
    return it->second;
}

PadButton ReadPad(const DataNode& n) {
    static const std::map<std::string, PadButton, std::less<>> names = {
        {"South", PadButton::South}, {"East", PadButton::East},   {"West", PadButton::West},
        {"North", PadButton::North}, {"RightShoulder", PadButton::RightShoulder}, {"Back", PadButton::Back},
        {"Start", PadButton::Start}};
    auto it = names.find(n.AsString());
    // The message lists the accepted names by hand, so extend it together with the map.
    if (it == names.end()) n.Fail("expected South, East, West, North, RightShoulder, Back or Start");
    return it->second;
}

}  // namespace

// Stands outside the unnamed namespace because BattleContent.cpp uses it too, for the icons of
// blocks.
std::string ReadSpriteName(const DataNode& n, std::string_view key) {
    std::string name = n.String(key);
    if (!IsSpriteName(name)) n[key].Fail("no sprite or icon named \"" + name + "\"");
    return name;
}

namespace {

constexpr float kFarthest = 4000;  // reference pixels: several screens off, and no further

// Both parts within lo..hi.
Vector2 ReadVec2(const DataNode& n, std::string_view key, Vector2 fallback, float lo, float hi) {
    // The fallback is returned as it is, without the range check, so it has to be valid already.
    if (!n.Has(key)) return fallback;
    Vector2 v = n[key].AsVector2();
    // Negated as a whole so that a NaN in either part fails as well. Both limits are inclusive.
    if (!(v.x >= lo && v.x <= hi && v.y >= lo && v.y <= hi))
        n[key].Fail("each part must be in " + std::to_string(static_cast<int>(lo)) + ".." +
                    std::to_string(static_cast<int>(hi)));
    return v;
}

// Anchors and pivots are fractions of the parent and of the widget: 0 to 1.
ui::Placement ReadPlacement(const DataNode& n) {
    ui::Placement at;
    // Each member passes its own current value as the fallback, so a missing key keeps the default
    // of ui::Placement. Only the size has no fallback.
    at.anchor = ReadVec2(n, "anchor", at.anchor, 0, 1);
    at.pivot = ReadVec2(n, "pivot", at.pivot, 0, 1);
    at.position = ReadVec2(n, "position", at.position, -kFarthest, kFarthest);
    at.size = n["size"].AsVector2();
    // The message names 4000 itself; change it together with kFarthest.
    if (!(at.size.x > 0 && at.size.y > 0 && at.size.x <= kFarthest && at.size.y <= kFarthest))
        n["size"].Fail("expected a positive width and height of at most 4000");
    return at;
}

ui::WidgetDef ReadWidget(const DataNode& n, Kind kind) {
    // Keys are checked before any value is read, so a misspelt optional key such as "colour" is
    // reported instead of silently leaving the default in place.
    for (const std::string& key : n.Keys()) {
        const auto& allowed = MembersOf(kind);
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) n[key].Fail("not a member of this widget");
    }
    ui::WidgetDef w;
    w.at = ReadPlacement(n);
    if (n.Has("color")) w.color = n["color"].AsColor();
    // An image has to name its sprite, while a button below falls back to "rounded".
    if (kind == Kind::Image) w.sprite = ReadSpriteName(n, "sprite");
    if (kind == Kind::Button) {
        w.sprite = n.Has("sprite") ? ReadSpriteName(n, "sprite") : "rounded";
        w.text = n.String("label", "");
        // Optional for a button, with 64 as the fallback; a text widget has to give its
        // "fontSize".
        w.fontSize = n.Has("labelSize") ? n.FloatIn("labelSize", 1, 400) : 64.0f;
        if (n.Has("pad")) w.pad = ReadPad(n["pad"]);
    }
    if (kind == Kind::Text) {
        w.text = n.String("text", "");
        w.fontSize = n.FloatIn("fontSize", 1, 400);
        if (n.Has("align")) w.align = ReadAlign(n["align"]);
        if (n.Has("outline")) w.outline = n["outline"].AsColor();
    }
    return w;
}

}  // namespace

// Two passes make the names in the file and in `required` the same set. The first rejects a widget
// the screen does not know and takes the kind from `required`, not from the file; the second finds
// those left out. With A and B required and A and C given, C is reported, not the missing B.
HudLayout HudLayout::Read(const DataNode& widgets, std::span<const Expected> required) {
    HudLayout layout;
    for (const std::string& name : widgets.Keys()) {
        auto expected = std::find_if(required.begin(), required.end(), [&](const Expected& s) { return s.name == name; });
        if (expected == required.end()) widgets[name].Fail("no widget of this screen is named so");
        layout.widgets_.emplace(name, ReadWidget(widgets[name], expected->kind));
    }
    for (const Expected& s : required)
        if (!layout.widgets_.contains(s.name)) widgets.Fail("missing the widget \"" + std::string(s.name) + "\"");
    return layout;
}

const ui::WidgetDef& HudLayout::operator[](std::string_view name) const {
    // Static, so the reference handed out for an unknown name outlives the call. With asserts on,
    // such a name stops the program; with NDEBUG it gives this default widget.
    static const ui::WidgetDef none;
    auto it = widgets_.find(name);
    assert(it != widgets_.end() && "a widget outside the layout's required list");
    return it == widgets_.end() ? none : it->second;
}
