#pragma once
// The menu scene's content (data/menu.json): the stage around the archer model, the screens' layout
// and colours, and the areas of the progress map. Read once and checked at start, so that a bad file
// stops the game before the first frame.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/scenes/BattleContent.h"
#include "game/scenes/UiBuilder.h"
#include "platform/math.h"

/// One widget of a menu screen: where it sits, its colour, its label's size and text.
struct MenuWidgetDef {
    ui::Placement at;
    Color color{1.0f};
    float fontSize = 56;
    std::string text;
};

/// One area of the progress map: the tint of the bar while the player is there, and the scene of its
/// picture (drawn by the game: a sky, a ground line, and features of one kind).
struct MapAreaDef {
    std::string name;
    Color mapColor{1.0f};
    Color sky{0.5f, 0.7f, 0.9f, 1.0f};
    Color ground{0.4f, 0.7f, 0.3f, 1.0f};
    std::string feature;  // one of MapFeatures()
    Color featureColor{0.2f, 0.5f, 0.2f, 1.0f};
};

struct MenuStageDef {
    Vector3 cameraPosition{0, 2.4f, -7.5f};
    float cameraPitch = 8;
    float fieldOfView = 40;
    Color skyTop{0.42f, 0.72f, 0.93f, 1.0f};
    Color skyHorizon{0.95f, 0.9f, 0.8f, 1.0f};
    Color ambient{0.54f, 0.59f, 0.66f, 1.0f};
    Color groundColor{0.45f, 0.7f, 0.35f, 1.0f};
    std::vector<PropDef> props;  // models standing around the stage
    Color stageColor{0.8f, 0.75f, 0.65f, 1.0f};
    Vector3 archerPosition{0.0f};
    float archerYaw = 180;
    int clouds = 8;
    float cloudRadius = 30;
    float cloudHeight = 12;
};

struct MenuContent {
    MenuStageDef stage;
    std::map<std::string, MenuWidgetDef, std::less<>> widgets;
    std::vector<MapAreaDef> maps;

    /// A widget checked present by Load.
    const MenuWidgetDef& Widget(std::string_view name) const;

    /// Reads and checks menu.json; throws DataError naming file, field and fault.
    static MenuContent Load();
};

/// The kinds of features a map picture can show.
const std::vector<std::string>& MapFeatures();
