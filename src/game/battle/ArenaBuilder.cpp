// SPDX-License-Identifier: MIT
#include "game/battle/ArenaBuilder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include "game/battle/BuildGrid.h"
#include "game/battle/PadCursor.h"
#include "game/battle/SeeThroughWall.h"
#include "game/content/Layers.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace {

// A solid box whose base stands at `base`, with a visible body scaled to its size.
GameObject* SolidBox(Transform* parent, const std::string& name, Vector3 base, Vector3 size, Color color, int layer) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetLocalPosition(base);
    o->SetLayer(layer);
    auto* collider = o->AddComponent<BoxCollider>();
    collider->SetSize(size);
    collider->SetCenter({0, size.y * 0.5f, 0});
    GameObject* body = GameObject::Create(name + "Mesh", o->transform());
    body->transform()->SetLocalPosition({0, size.y * 0.5f, 0});
    body->transform()->SetLocalScale(size);
    auto* mesh = body->AddComponent<MeshRenderer>();
    mesh->mesh = Primitive::Box;
    mesh->SetMaterial({name, color, Color(0.0f), false});
    return o;
}

// A wall the follow camera sees through when it stands in front of the fight.
void Wall(Transform* map, const std::string& name, Vector3 base, Vector3 size, Color color, GameController* controller) {
    GameObject* wall = SolidBox(map, name, base, size, color, layers::kWall);
    auto* seeThrough = wall->AddComponent<SeeThroughWall>();
    seeThrough->body = wall->transform()->children().front()->gameObject()->GetComponent<MeshRenderer>();
    seeThrough->size = size;
    seeThrough->SetController(controller);
}

void BuildWalls(const ArenaDef& def, Transform* map, GameController* controller) {
    const float hw = def.floorSize.x * 0.5f, hl = def.floorSize.y * 0.5f, t = def.wallThickness;
    for (const std::string& side : def.wallSides) {
        bool alongX = side == "north" || side == "south";
        float sign = (side == "north" || side == "east") ? 1.0f : -1.0f;
        Vector3 base = alongX ? Vector3(0, 0, sign * (hl + t * 0.5f)) : Vector3(sign * (hw + t * 0.5f), 0, 0);
        Vector3 size = alongX ? Vector3(def.floorSize.x + 2 * t, def.wallHeight, t) : Vector3(t, def.wallHeight, def.floorSize.y);
        Wall(map, "Wall" + side, base, size, def.wallColor, controller);
    }
    int i = 0;
    for (const BoxDef& w : def.innerWalls)
        Wall(map, "InnerWall" + std::to_string(i++), w.center, w.size, w.color, controller);
}

void BuildProps(const ArenaDef& def, Transform* map) {
    for (const PropDef& p : def.props) {
        GameObject* prop = BuildModel(p.model, map);
        prop->transform()->SetLocalPosition(p.position);
        prop->transform()->SetLocalRotation(Math::Euler(0, p.yaw, 0));
        prop->SetLayer(layers::kWall);
        auto* c = prop->AddComponent<BoxCollider>();
        c->SetSize({1.2f, 2.5f, 1.2f});
        c->SetCenter({0, 1.25f, 0});
    }
}

// Decoration is placed by its own fixed-seed generator, so building an arena never shifts the
// game's random numbers and every arena looks the same each time.
void BuildSurroundings(const ArenaDef& def, Transform* map) {
    const SurroundingsDef& s = def.surroundings;
    GameObject* plane = GameObject::Create("Surroundings", map);
    plane->transform()->SetLocalPosition({0, s.level - 0.5f, 0});
    plane->transform()->SetLocalScale({160, 1, 160});
    auto* mesh = plane->AddComponent<MeshRenderer>();
    mesh->mesh = Primitive::Box;
    mesh->SetMaterial({"surroundings", s.color, Color(0.0f), false});
    if (s.decor.empty()) return;
    std::mt19937 rng(static_cast<unsigned>(std::hash<std::string>{}(def.name)));
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float hw = def.floorSize.x * 0.5f + def.wallThickness, hl = def.floorSize.y * 0.5f + def.wallThickness;
    for (int i = 0; i < s.count; ++i) {
        float angle = unit(rng) * 6.2831853f, reach = 2.0f + unit(rng) * 14.0f;
        Vector3 dir{std::cos(angle), 0, std::sin(angle)};
        // Out from the rectangle's edge along the direction, then `reach` further.
        float toEdge = std::min(hw / std::max(std::abs(dir.x), 1e-3f), hl / std::max(std::abs(dir.z), 1e-3f));
        GameObject* item = BuildModel(s.decor[static_cast<size_t>(i) % s.decor.size()], plane->transform()->parent());
        item->transform()->SetLocalPosition(dir * (toEdge + reach) + Vector3(0, s.level, 0));
        item->transform()->SetLocalRotation(Math::Euler(0, unit(rng) * 360.0f, 0));
        item->transform()->SetLocalScale(Vector3(0.8f + unit(rng) * 0.6f));
    }
}

Transform* Point(Transform* map, const std::string& name, const PoseDef& pose) {
    GameObject* o = GameObject::Create(name, map);
    o->transform()->SetLocalPosition(pose.position);
    o->transform()->SetLocalRotation(Math::Euler(0, pose.yaw, 0));
    return o->transform();
}

// Thin strips on the cell borders; drawn just above the floor so they never fight with it.
void BuildGridLines(const ArenaDef& def, Transform* area, GameController* controller) {
    GameObject* lines = GameObject::Create("GridLines", area);
    const Material look{"grid", Color(1, 1, 1, 0.28f), Color(0.0f), true};
    auto strip = [&](Vector3 at, Vector3 size) {
        GameObject* o = GameObject::Create("Line", lines->transform());
        o->transform()->SetLocalPosition(at);
        o->transform()->SetLocalScale(size);
        auto* mesh = o->AddComponent<MeshRenderer>();
        mesh->mesh = Primitive::Box;
        mesh->SetMaterial(look);
    };
    const float hw = def.buildAreaSize.x * 0.5f, hl = def.buildAreaSize.y * 0.5f;
    for (float x = -hw; x <= hw + 0.01f; x += 2) strip({x, 0.015f, 0}, {0.06f, 0.01f, def.buildAreaSize.y});
    for (float z = -hl; z <= hl + 0.01f; z += 2) strip({0, 0.015f, z}, {def.buildAreaSize.x, 0.01f, 0.06f});
    auto* grid = area->gameObject()->AddComponent<BuildGrid>();
    grid->lines = lines;
    grid->SetController(controller);
}

// A bright square a little smaller than a cell, just above the grid lines, for the controller's cursor.
void BuildPadCursor(const ArenaDef& def, Transform* area, GameController* controller) {
    GameObject* marker = GameObject::Create("PadCursor", area);
    marker->transform()->SetLocalScale({1.8f, 0.02f, 1.8f});
    auto* mesh = marker->AddComponent<MeshRenderer>();
    mesh->mesh = Primitive::Box;
    mesh->SetMaterial({"padCursor", Color(1.0f, 0.88f, 0.4f, 0.6f), Color(0.0f), true});
    auto* cursor = area->gameObject()->AddComponent<PadCursor>();
    cursor->marker = marker;
    cursor->halfSize = def.buildAreaSize * 0.5f;
    cursor->SetController(controller);
}

Transform* BuildArea(const ArenaDef& def, Transform* map, GameController* controller) {
    GameObject* area = GameObject::Create("BuildArea", map);
    area->transform()->SetLocalPosition(def.buildAreaCenter);
    auto* surface = area->AddComponent<NavMeshSurface>();
    // Take in the floor below and every wall and block standing on it.
    surface->center = {0, 1.5f, 0};
    surface->size = {def.buildAreaSize.x + 2 * def.wallThickness + 2, 7, def.buildAreaSize.y + 2 * def.wallThickness + 2};
    surface->agentRadius = kArenaAgentRadius;
    surface->agentHeight = 1.8f;
    surface->agentClimb = 0.4f;
    // Blocks stand on a 2-unit grid, so half-unit cells follow them exactly and keep the same
    // clearance as finer ones (the agent's radius rounds up to 0.5 either way) at a quarter of the cells.
    surface->cellSize = 0.5f;
    BuildGridLines(def, area->transform(), controller);
    BuildPadCursor(def, area->transform(), controller);
    area->SetActive(false);
    return area->transform();
}

}  // namespace

ArenaObjects BuildArena(const ArenaDef& def, GameController* controller) {
    ArenaObjects a;
    a.map = GameObject::Create("Map " + def.name);
    Transform* map = a.map->transform();
    GameObject* floor = SolidBox(map, "Floor", {0, -1, 0}, {def.floorSize.x, 1, def.floorSize.y}, def.floorColor, layers::kGround);
    floor->tag = "Ground";
    BuildWalls(def, map, controller);
    BuildProps(def, map);
    BuildSurroundings(def, map);
    a.playerSpawn = Point(map, "PlayerSpawn", def.playerSpawn);
    for (size_t i = 0; i < def.spawnPoints.size(); ++i) {
        a.spawnPoints.push_back(Point(map, "Spawn" + std::to_string(i), def.spawnPoints[i]));
        BuildModel("spawn_portal", a.spawnPoints.back());  // shows the player where zombies come from
    }
    a.buildArea = BuildArea(def, map, controller);
    a.map->SetActive(false);
    return a;
}
