/*
 * Turns menu.json into a MenuContent, checking values as they are read. Load takes the stage
 * first, then the widgets, then the map areas, handing each JSON node to a small reader that fills
 * one struct. Faults are reported through Fail on the node concerned, so the message can point at
 * the field. Optional fields are tested with Has or given a default, and the checks that need a
 * whole collection run after it has been read.
 */
#include "game/scenes/MenuContent.h"

#include <algorithm>

#include "game/menu/MainMenu.h"
#include "platform/data.h"
#include "platform/render.h"

namespace {

// Every widget the menu's screens are built from; Load refuses a file that lacks one.
const std::vector<std::string>& RequiredWidgets() {
    static const std::vector<std::string> names = {
        "coins", "mute", "title", "mapBoard", "map1", "map2", "mapArrow", "levelBar", "play", "store", "reward",
        "loading", "loadingBar", "rewardPanel", "rewardTitle", "rewardClose", "storePanel", "storeTitle", "storeClose"};
    return names;
}

// Without a pivot the anchor serves as one: an anchor of (1, 1) alone pins the widget's top right
// corner to its parent's. A missing position means no offset, but a size of 0 on either axis is
// refused.
ui::Placement ReadPlacement(const DataNode& n) {
    ui::Placement p;
    p.anchor = n["anchor"].AsVector2();
    p.pivot = n.Has("pivot") ? n["pivot"].AsVector2() : p.anchor;
    p.position = n.Has("position") ? n["position"].AsVector2() : Vector2(0.0f);
    p.size = n["size"].AsVector2();
    if (p.size.x <= 0 || p.size.y <= 0) n["size"].Fail("width and height must be above 0");
    return p;
}

// A missing colour or font size keeps the struct's default, white and 56.
MenuWidgetDef ReadWidget(const DataNode& n) {
    MenuWidgetDef w;
    w.at = ReadPlacement(n);
    if (n.Has("color")) w.color = n["color"].AsColor();
    if (n.Has("fontSize")) w.fontSize = n.FloatIn("fontSize", 1, 400);
    w.text = n.String("text", "");
    return w;
}

MapAreaDef ReadArea(const DataNode& n) {
    MapAreaDef a;
    a.name = n.String("name");
    a.mapColor = n["mapColor"].AsColor();
    a.sky = n["sky"].AsColor();
    a.ground = n["ground"].AsColor();
    a.feature = n.String("feature");
    const auto& kinds = MapFeatures();
    if (std::find(kinds.begin(), kinds.end(), a.feature) == kinds.end())
        n["feature"].Fail("unknown feature \"" + a.feature + "\"");
    a.featureColor = n["featureColor"].AsColor();
    return a;
}

MenuStageDef ReadStage(const DataNode& n) {
    MenuStageDef s;
    s.cameraPosition = n.Vec3("cameraPosition");
    s.cameraPitch = n.FloatIn("cameraPitch", -89, 89);
    s.fieldOfView = n.FloatIn("fieldOfView", 10, 120);
    s.skyTop = n["skyTop"].AsColor();
    s.skyHorizon = n["skyHorizon"].AsColor();
    s.ambient = n["ambient"].AsColor();
    s.groundColor = n["groundColor"].AsColor();
    for (const DataNode& prop : n["props"].Items()) {
        const std::string model = prop.String("model");
        // Checked here so that a misspelt model fails at load, with the prop's own node to name.
        if (!HasModel(model)) prop["model"].Fail("no model \"" + model + "\"");
        s.props.push_back({model, prop.Vec3("position"), prop.Float("yaw", 0)});
    }
    s.stageColor = n["stageColor"].AsColor();
    s.archerPosition = n.Vec3("archerPosition");
    s.archerYaw = n.FloatIn("archerYaw", -360, 360);
    s.clouds = n.IntIn("clouds", 0, 64);
    s.cloudRadius = n.FloatIn("cloudRadius", 1, 200);
    s.cloudHeight = n.FloatIn("cloudHeight", 0, 100);
    return s;
}

}  // namespace

// MapPictures.cpp looks its painters up by these same names with at(), so a kind added only here
// would pass ReadArea and then throw when its picture is painted.
const std::vector<std::string>& MapFeatures() {
    static const std::vector<std::string> kinds = {"trees", "hills", "water", "peaks", "dunes", "graves", "lava", "castle"};
    return kinds;
}

// The name must be a key of widgets, since the result of find is used without a test; Load
// guarantees this only for the RequiredWidgets names.
const MenuWidgetDef& MenuContent::Widget(std::string_view name) const { return widgets.find(name)->second; }

MenuContent MenuContent::Load() {
    DataNode file = Content::Load("menu.json");
    MenuContent c;
    c.stage = ReadStage(file["stage"]);
    DataNode widgets = file["widgets"];
    for (const std::string& name : widgets.Keys()) c.widgets[name] = ReadWidget(widgets[name]);
    for (const std::string& name : RequiredWidgets())
        if (!c.widgets.contains(name)) widgets.Fail("no widget \"" + name + "\"");
    DataNode maps = file["maps"];
    for (const DataNode& n : maps.Items()) c.maps.push_back(ReadArea(n));
    // Extra areas are accepted, too few are not.
    if (c.maps.size() < static_cast<size_t>(MainMenu::kMapAreas))
        maps.Fail("needs at least " + std::to_string(MainMenu::kMapAreas) + " map areas, has " +
                  std::to_string(c.maps.size()));
    return c;
}
