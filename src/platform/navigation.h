// SPDX-License-Identifier: MIT
#pragma once
// Navigation: the walkable surface of a build area, paths on it, and agents that walk it as a crowd.
//
// One walkable surface is in use at a time: the one built last by an enabled NavMeshSurface. Agents
// move in the navigation stage (after Update), keep apart from each other, and carry their object's
// transform with them; an agent that appears, or whose object is moved by other code, is placed on
// the nearest point of the surface.

#include <vector>

#include "platform/math.h"
#include "platform/scene.h"

namespace engine {
class NavigationSystem;
struct AgentSlot;
}  // namespace engine

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

/// A path between two surface points: its corners from start to end. Reusable: CalculatePath refills it.
class NavMeshPath {
public:
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    std::vector<Vector3> corners;
    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
};

/// Builds the walkable surface of the box `center`/`size` (local to its object, axis-aligned in the
/// world) from the solid colliders in it: the floor and what stands on it. Triggers, character movers
/// and objects with a NavMeshAgent are left out.
class NavMeshSurface final : public Component {
public:
    Vector3 center{0.0f};
    Vector3 size{60.0f, 20.0f, 60.0f};
    int layerMask = ~0;        // layers of the colliders taken in
    float agentRadius = 0.5f;  // kept clear of walls and blocks
    float agentHeight = 2.0f;  // clearance needed under anything overhead
    float agentClimb = 0.4f;   // highest step between walkable cells
    float agentSlope = 45.0f;  // steepest walkable slope, degrees
    float cellSize = 0.25f;    // horizontal voxel size; smaller is finer and slower
    float cellHeight = 0.1f;   // vertical voxel size

    /// Rebuilds the surface from the colliders as they stand now; agents move onto the new surface.
    /// Colliders join the world once the scene or template that makes them is complete, so a build
    /// from inside a scene's assembly sees none: build from Start or later.
    /// False (with one log line) when nothing walkable was found.
    bool BuildNavMesh();
    /// Rasterises the colliders standing now, so that the next builds rasterise only what was added
    /// after them: for a level's fixed solids, ahead of the frame that needs the surface. The
    /// builds give the same surface either way.
    void PrepareNavMesh();
    /// Walkable polygons of the last build; 0 before the first.
    int polygonCount() const { return polygons_; }

protected:
    void OnDisable() override;

private:
    friend class engine::NavigationSystem;
    int polygons_ = 0;
};

/// A scene object that walks the surface toward a destination, avoiding other agents.
class NavMeshAgent final : public Component {
public:
    float speed = 3.5f;            // units per second, the top speed
    float acceleration = 8.0f;     // units per second squared
    float angularSpeed = 360.0f;   // degrees per second the object turns toward its motion
    float stoppingDistance = 0.0f; // stops this close to the destination
    float radius = 0.5f;           // kept from other agents
    float height = 2.0f;
    float baseOffset = 0.0f;       // the object's height above the surface
    bool updateRotation = true;    // turn the object toward its motion
    bool isStopped = false;        // halts where it is and keeps the destination

    /// Heads for the surface point nearest `target`. False when the agent or the target is off the surface.
    bool SetDestination(Vector3 target);
    /// Computes a path from the agent to `target` into `path` without following it. False when invalid.
    /// A target it cannot reach gives a partial path that ends as near to it as the surface allows.
    bool CalculatePath(Vector3 target, NavMeshPath& path) const;
    /// The status CalculatePath(target) would give, without building the path: cheap enough to ask
    /// for every agent every frame.
    NavMeshPathStatus PathStatus(Vector3 target) const;
    /// Drops the destination; the agent comes to a halt.
    void ResetPath();
    /// Places the agent at the surface point nearest `position`, dropping its destination.
    bool Warp(Vector3 position);

    Vector3 destination() const { return destination_; }
    bool hasPath() const { return hasDestination_; }
    /// Distance along the path still to go; 0 without a destination.
    float remainingDistance() const;
    Vector3 velocity() const;
    bool isOnNavMesh() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class engine::NavigationSystem;
    engine::AgentSlot* slot_ = nullptr;  // set while the agent is in the crowd
    Vector3 destination_{0.0f};
    bool hasDestination_ = false;
};

namespace NavMesh {
/// The surface point nearest `position` within `maxDistance`; false when there is none.
bool SamplePosition(Vector3 position, Vector3& result, float maxDistance);
/// A path between two points on the current surface, as an agent of the surface's size would take.
bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path);
}  // namespace NavMesh
