// SPDX-License-Identifier: MIT
// The walkable surface, paths and crowd agents on real Recast/Detour, built from real colliders.
#include <gtest/gtest.h>

#include <map>

#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/SurfaceGeometry.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "support/Harness.h"

namespace {

// Builds arenas out of colliders, turns them into a walkable surface and checks the paths, sampled
// points and crowd agents that come of it. The helpers below are called inside LoadScene lambdas
// and hand back raw pointers to scene objects. A test then calls BuildNavMesh, and from there asks
// NavMesh or an agent for paths, or steps the harness so that agents walk. Colliders count as they
// stand when the surface is built, so a changed arena needs another build.
GameObject* Block(Vector3 at, Vector3 size = Vector3(2)) {
    auto* o = GameObject::Create("block");
    o->transform()->SetPosition(at);
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o;
}

// A 60 x 60 arena with its floor top at y = 0 and walls round it; blocks are 2-unit cubes on the floor.
NavMeshSurface* Arena() {
    // Centred half a unit down, a box 1 unit thick has its top at -0.5 + 0.5 = 0.
    Block(Vector3(0, -0.5f, 0), Vector3(60, 1, 60));
    // The walls are 1 thick and centred at 30.5, so their inner faces stand at 30, right on the
    // floor's edge. At 62 long each reaches 31 both ways, the outer face of its neighbours, which
    // closes the corners.
    for (float s : {-1.0f, 1.0f}) {
        Block(Vector3(30.5f * s, 1.5f, 0), Vector3(1, 3, 62));
        Block(Vector3(0, 1.5f, 30.5f * s), Vector3(62, 3, 1));
    }
    auto* area = GameObject::Create("buildArea");
    auto* surface = area->AddComponent<NavMeshSurface>();
    // The same radius as Agent's default. It keeps the walkable surface 0.4 away from obstacles,
    // which the expected path length round a wall relies on.
    surface->agentRadius = 0.4f;
    surface->agentHeight = 1.8f;
    return surface;
}

// Sums the straight pieces between neighbouring corners. Counting from 1 makes an empty or
// one-corner path give 0, with no unsigned index going below zero.
float PathLength(const NavMeshPath& path) {
    float length = 0;
    for (size_t i = 1; i < path.corners.size(); ++i) length += glm::distance(path.corners[i - 1], path.corners[i]);
    return length;
}

// The speed set here is what the travel times and the long-frame bound in the tests are worked out
// from; a test that needs another one overrides it after the call.
NavMeshAgent* Agent(Vector3 at, float radius = 0.4f) {
    auto* o = GameObject::Create("zombie");
    o->transform()->SetPosition(at);
    auto* agent = o->AddComponent<NavMeshAgent>();
    agent->radius = radius;
    agent->speed = 3.5f;
    return agent;
}

class NavigationTest : public ::testing::Test {
protected:
    test::Harness h;
    // Set inside each test's LoadScene lambda, so it is null until a scene has been loaded.
    NavMeshSurface* surface = nullptr;
};

TEST_F(NavigationTest, APathGoesRoundAWallOfBlocksAndATargetSealedOffByBlocksGivesAPartialPath) {
    h.LoadScene([&] {
        surface = Arena();
        // Eleven cubes 2 wide at a spacing of 2 stand face to face, with no gap for a path to slip
        // through.
        for (float x = -10; x <= 10; x += 2) Block(Vector3(x, 1, 0));  // a wall from x = -11 to 11
        // Centres at 14, 18, 22 and 26 with blocks 4 wide cover 12 to 28 on each axis. The four
        // inner places are left out, so a sealed hole from 16 to 24 remains.
        for (int i = 0; i < 4; ++i)                                     // a ring round (20, 20)
            for (int j = 0; j < 4; ++j)
                if (i == 0 || j == 0 || i == 3 || j == 3) Block(Vector3(14 + 4 * i, 1, 14 + 4 * j), Vector3(4, 2, 4));
    });
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_GT(surface->polygonCount(), 0);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(Vector3(0, 0, -10), Vector3(0, 0, 10), path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_GT(path.corners.size(), 2u);
    // The shortest way passes the wall's end at 11 plus the agent radius, 0.4. That is two legs of
    // hypot(11.4, 10), about 15.16 each, so roughly 30.3 in all against 20 straight through; 0.5
    // is allowed for the surface's coarseness.
    EXPECT_GT(PathLength(path), 2 * std::hypot(11.4f, 10.0f) - 0.5f) << "round the end of the wall";
    for (Vector3 c : path.corners) EXPECT_FALSE(std::abs(c.z) < 1.0f && std::abs(c.x) < 11.0f) << "a corner inside the wall";
    EXPECT_NEAR(path.corners.back().z, 10, 0.3f);

    ASSERT_TRUE(NavMesh::CalculatePath(Vector3(0, 0, -10), Vector3(20, 0, 20), path)) << "partial is still a path";
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    ASSERT_FALSE(path.corners.empty());
    // The ring's outer faces are 8 units from its centre, so a path that stops outside them ends
    // well beyond this bound.
    EXPECT_GT(glm::distance(path.corners.back(), Vector3(20, 0, 20)), 5.0f) << "ends outside the ring";

    EXPECT_FALSE(NavMesh::CalculatePath(Vector3(0, 0, -10), Vector3(0, 0, 100), path)) << "off the surface";
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    // The same path object held the partial path's corners a moment ago, so this also shows that a
    // failed call clears old results.
    EXPECT_TRUE(path.corners.empty());
}

// The status an agent is given without a search is the one a full path would have: from agents
// on both sides of a wall and inside a sealed ring, to targets all over the arena (on and off the
// surface, inside blocks, inside the ring), on a plain surface and on one of many small polygons,
// where the longest path kept no longer covers a region and the search itself decides.
TEST_F(NavigationTest, AnAgentsPathStatusIsTheFullPathsStatusWithoutTheSearch) {
    struct Case {
        const char* name;
        float cellSize;
        bool scattered;  // posts all over the field: hundreds of polygons
        float step;      // between targets
    };
    // Both steps run from -32 to 31, so some targets lie beyond the walls. A step of 3.5 gives 19
    // values an axis, or 19 * 19 * 4 heights * 4 agents = 5776 comparisons; the step of 9 gives 8
    // an axis and 1024.
    for (Case c : {Case{"plain", 0.25f, false, 3.5f}, Case{"posts", 0.25f, true, 9.0f}}) {
        // Declared inside the loop so that the second case does not go on using agents of the
        // first case's scene.
        std::vector<NavMeshAgent*> agents;
        h.LoadScene([&] {
            surface = Arena();
            surface->cellSize = c.cellSize;
            for (float x = -10; x <= 10; x += 2) Block(Vector3(x, 1, 0));
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j)
                    if (i == 0 || j == 0 || i == 3 || j == 3) Block(Vector3(14 + 4 * i, 1, 14 + 4 * j), Vector3(4, 2, 4));
            if (c.scattered) {
                // 19 columns by 9 rows make 171 posts, each a hole in the surface that splits it
                // further. Stopping at z = -3 keeps them clear of the wall of blocks, which begins
                // at z = -1.
                for (float x = -27; x <= 27; x += 3.0f)
                    for (float z = -27; z <= -3; z += 3.0f) Block(Vector3(x, 1, z), Vector3(0.6f, 2, 0.6f));
            }
            for (Vector3 at : {Vector3(0, 0, -10), Vector3(-20, 0, 10), Vector3(20, 0, 20), Vector3(25, 0, -25)})
                agents.push_back(Agent(at));
        }, 0, c.name);
        ASSERT_TRUE(surface->BuildNavMesh()) << c.name;
        h.Step();
        if (c.scattered) {
            EXPECT_GT(surface->polygonCount(), 256) << "the search decides";
        }
        std::map<NavMeshPathStatus, int> seen;
        NavMeshPath path;
        for (NavMeshAgent* agent : agents)
            for (float x = -32; x <= 32; x += c.step)
                for (float z = -32; z <= 32; z += c.step)
                    for (float y : {0.0f, 1.0f, 2.5f, 40.0f}) {
                        // The heights put a target on the floor, at mid-height of the 2-unit
                        // blocks, just above their tops, and far above everything.
                        Vector3 target(x, y, z);
                        agent->CalculatePath(target, path);
                        // CalculatePath has just done the full search, and its status is the
                        // reference. An ASSERT ends the test at the first mismatch rather than
                        // printing thousands.
                        ASSERT_EQ(agent->PathStatus(target), path.status) << c.name << " from " << agent->transform()->position().x << ","
                                                                          << agent->transform()->position().z << " to " << x << "," << y << "," << z;
                        ++seen[path.status];
                    }
        // Agreement would prove little if the targets gave only one kind of answer, so each status
        // must have come up at least once.
        EXPECT_GT(seen[NavMeshPathStatus::PathComplete], 0) << c.name;
        EXPECT_GT(seen[NavMeshPathStatus::PathPartial], 0) << c.name;
        EXPECT_GT(seen[NavMeshPathStatus::PathInvalid], 0) << c.name;
    }
}

TEST_F(NavigationTest, TheFloorUnderABlockIsNeverWalkableAndEachRebuildIsTraced) {
    GameObject* block = nullptr;
    h.LoadScene([&] {
        surface = Arena();
        block = Block(Vector3(5, 1, 5), Vector3(6, 2, 6));  // wide enough to hide a room beneath
    });
    ASSERT_TRUE(surface->BuildNavMesh());
    Vector3 found;
    // The nearest open floor is 3 units away sideways and the block's top 1.9 above, so within a
    // radius of 1 only a surface inside the block could be found.
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3(5, 0.1f, 5), found, 1.0f)) << "no walkable room inside the block";
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(Vector3(-10, 0, -10), Vector3(5, 0, 5), path));
    // A point is outside the 6 x 6 footprint once it is more than 3 from the centre along either
    // axis, so the larger of the two offsets is compared.
    EXPECT_GT(std::max(std::abs(path.corners.back().x - 5), std::abs(path.corners.back().z - 5)), 3.0f);
    int before = surface->polygonCount();
    Destroy(block);
    // A frame runs between the destruction and the rebuild, so that the block is gone when
    // colliders are gathered again.
    h.Step();
    ASSERT_TRUE(surface->BuildNavMesh());
    ASSERT_TRUE(NavMesh::SamplePosition(Vector3(5, 0, 5), found, 0.5f));
    EXPECT_NEAR(found.y, 0, 0.2f);
    EXPECT_NE(surface->polygonCount(), before);
    int traced = 0;
    for (auto& line : h.TraceLines())
        if (line.find("\"navmesh\"") != std::string::npos) {
            ++traced;
            EXPECT_NE(line.find("\"polygons\":"), std::string::npos) << line;
        }
    // One line for each of the two BuildNavMesh calls above.
    EXPECT_EQ(traced, 2);
}

// A round solid stands in the surface as a closed shell, every face turned outwards, over its
// whole height: no side left open for the surface to walk through.
TEST_F(NavigationTest, ARoundSolidIsAClosedShellFacingOutOverItsWholeHeight) {
    struct RoundCase {
        const char* name;
        Vector3 at;
        float bottom, top;
    };
    // Both centres are at y = 1: the capsule reaches 1 either way, the sphere its radius of 0.75,
    // giving 0.25 to 1.75.
    const RoundCase cases[] = {{"capsule", Vector3(4, 1, 4), 0, 2}, {"sphere", Vector3(-4, 1, -4), 0.25f, 1.75f}};
    h.LoadScene([&] {
        surface = Arena();
        auto* capsule = GameObject::Create("capsule");
        capsule->transform()->SetPosition(cases[0].at);
        capsule->AddComponent<CapsuleCollider>()->SetRadius(0.5f);  // 2 high, caps included
        auto* sphere = GameObject::Create("sphere");
        sphere->transform()->SetPosition(cases[1].at);
        sphere->AddComponent<SphereCollider>()->SetRadius(0.75f);
    });
    for (const RoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* collider = GameObject::Find(c.name)->GetComponent<Collider>();
        engine::SurfaceGeometry g = engine::SurfaceGeometry::ForSurface(*surface);
        g.Take(*collider, surface->layerMask);
        ASSERT_EQ(g.volumes.size(), 1u);
        EXPECT_FLOAT_EQ(g.volumes[0].bottom, c.bottom);
        EXPECT_FLOAT_EQ(g.volumes[0].top, c.top);
        // Vertices are a flat list of x, y, z, so vertex 2 is read from places 6, 7 and 8.
        auto corner = [&](int i) { return Vector3(g.vertices[3 * i], g.vertices[3 * i + 1], g.vertices[3 * i + 2]); };
        std::map<std::pair<int, int>, int> edges;
        for (size_t t = 0; t < g.triangles.size(); t += 3) {
            const int a = g.triangles[t], b = g.triangles[t + 1], d = g.triangles[t + 2];
            const Vector3 normal = glm::cross(corner(b) - corner(a), corner(d) - corner(a));
            const Vector3 middle = (corner(a) + corner(b) + corner(d)) / 3.0f;
            // The winding a, b, d sets the normal's direction. Both solids are convex, so a face
            // looks outwards when its normal agrees with the line from the centre to the face; a
            // triangle without area gives 0 and fails too.
            EXPECT_GT(glm::dot(normal, middle - c.at), 0) << "triangle " << t / 3;
            // Neighbouring triangles run along their common edge in opposite directions. Ordering
            // the two indices gives both the same key, so 7-3 and 3-7 count as one edge.
            for (auto [u, v] : {std::pair{a, b}, std::pair{b, d}, std::pair{d, a}}) ++edges[std::minmax(u, v)];
        }
        // An edge with a single face would border a hole. Keys are vertex indices, so neighbours
        // must share vertices and not merely have equal positions.
        for (auto [edge, faces] : edges) EXPECT_EQ(faces, 2) << edge.first << "-" << edge.second;
    }
}

TEST_F(NavigationTest, FiftyAgentsReachOneTargetWithoutEndingInsideEachOther) {
    std::vector<NavMeshAgent*> agents;
    h.LoadScene([&] {
        surface = Arena();
        // Ten columns by five rows, 1.5 apart: agent 37 stands in column 7, row 3, at (-9.5,
        // -15.5). They start 0.7 up so that being placed on the surface is a visible change.
        for (int i = 0; i < 50; ++i) agents.push_back(Agent(Vector3(-20 + (i % 10) * 1.5f, 0.7f, -20 + (i / 10) * 1.5f)));
    });
    ASSERT_TRUE(surface->BuildNavMesh());
    for (auto* a : agents) {
        EXPECT_TRUE(a->isOnNavMesh());
        EXPECT_NEAR(a->transform()->position().y, 0, 0.2f) << "placed on the surface";
    }
    Vector3 target(15, 0, 15);
    for (auto* a : agents) a->stoppingDistance = 0.5f;
    for (auto* a : agents) EXPECT_TRUE(a->SetDestination(target));
    // The farthest agent has about 49.5 units to go, some 14 seconds at 3.5 a second, which leaves
    // over ten for the crowd to settle.
    h.StepSeconds(25);
    for (size_t i = 0; i < agents.size(); ++i) {
        Vector3 p = agents[i]->transform()->position();
        // Fifty bodies cannot all stand within the stopping distance of one point, so the bound
        // leaves room for a packed crowd.
        EXPECT_LT(glm::distance(p, target), 7.0f) << "agent " << i << " came to rest round the target";
        // Starting at i + 1 checks each pair once. Two radii of 0.4 make 0.8 between centres; 0.7
        // tolerates a slight squeeze.
        for (size_t j = i + 1; j < agents.size(); ++j)
            EXPECT_GT(glm::distance(p, agents[j]->transform()->position()), 0.7f) << i << " and " << j << " overlap";
    }
}

TEST_F(NavigationTest, AnAgentStopsAtItsStoppingDistanceAndWalksAgainWhenTheDestinationMoves) {
    NavMeshAgent* agent = nullptr;
    h.LoadScene([&] {
        surface = Arena();
        agent = Agent(Vector3(-10, 0, 0));
        agent->stoppingDistance = 1.5f;
        agent->speed = 5;
    });
    ASSERT_TRUE(surface->BuildNavMesh());
    agent->SetDestination(Vector3(0, 0, 0));
    h.StepSeconds(4);
    float x = agent->transform()->position().x;
    // Stopping 1.5 short of x = 0 means -1.5, and the window allows a little overshoot. The 8.5
    // units take about 1.7 of the 4 seconds.
    EXPECT_GT(x, -1.6f);
    EXPECT_LT(x, -1.2f);
    EXPECT_LE(agent->remainingDistance(), 1.5f);
    EXPECT_NEAR(agent->transform()->forward().x, 1, 0.05f) << "faces where it walked";
    // The agent already stands within its stopping distance of this new point, so it has no reason
    // to walk.
    agent->SetDestination(Vector3(0, 0, 0.05f));
    h.Step(10);
    EXPECT_NEAR(agent->transform()->position().x, x, 1e-3f) << "a small move of the destination changes nothing";
    agent->SetDestination(Vector3(10, 0, 0));
    h.StepSeconds(3);
    EXPECT_NEAR(agent->transform()->position().x, 8.5f, 0.3f);
}

TEST_F(NavigationTest, StoppedAgentsHoldAndAWarpOrAMoveByGameCodePutsThemBackOnTheSurface) {
    NavMeshAgent* agent = nullptr;
    h.LoadScene([&] {
        surface = Arena();
        agent = Agent(Vector3(0, 0, 0));
    });
    ASSERT_TRUE(surface->BuildNavMesh());
    agent->SetDestination(Vector3(10, 0, 0));
    // Stopping comes after the destination is set, and the destination is not set again below, so
    // clearing the flag alone must resume the walk.
    agent->isStopped = true;
    h.StepSeconds(1);
    EXPECT_NEAR(agent->transform()->position().x, 0, 0.05f);
    agent->isStopped = false;
    h.StepSeconds(1);
    EXPECT_GT(agent->transform()->position().x, 2.0f);
    // The point is 3 units above the floor; the warp must land on the surface beneath it and drop
    // the path that was being followed.
    EXPECT_TRUE(agent->Warp(Vector3(-5, 3, -5)));
    EXPECT_NEAR(glm::distance(agent->transform()->position(), Vector3(-5, 0, -5)), 0, 0.2f);
    EXPECT_FALSE(agent->hasPath());
    agent->transform()->SetPosition(Vector3(7, 2, 7));  // moved by game code
    h.Step();
    EXPECT_NEAR(agent->transform()->position().y, 0, 0.2f);
    // With x still at 7, the agent was set down below its new place and not pulled back to where
    // it had been.
    EXPECT_NEAR(agent->transform()->position().x, 7, 0.2f);
}

TEST_F(NavigationTest, OneLongFrameMovesAnAgentNoFurtherThanAShortStepWould) {
    NavMeshAgent* agent = nullptr;
    h.LoadScene([&] {
        surface = Arena();
        agent = Agent(Vector3(0, 0, 0));
        // High enough to reach full speed within the few frames before the measurement.
        agent->acceleration = 1000;
    });
    ASSERT_TRUE(surface->BuildNavMesh());
    agent->SetDestination(Vector3(20, 0, 0));
    h.Step(3);
    Vector3 before = agent->transform()->position();
    // Calls the system directly with a two-second step, which at 3.5 a second would carry the
    // agent 7 units if taken whole. The bound below is 0.05 seconds of travel, 0.175 units, plus
    // rounding.
    engine::Engine::Current().GetSystem<engine::NavigationSystem>()->StepNavigation(2.0f);
    EXPECT_LT(glm::distance(agent->transform()->position(), before), 3.5f * 0.05f + 1e-3f);
}

TEST_F(NavigationTest, AgentsWaitOffTheSurfaceUntilOneIsBuiltAndLeaveItWhenItGoes) {
    NavMeshAgent* agent = nullptr;
    h.LoadScene([&] {
        surface = Arena();
        agent = Agent(Vector3(3, 0.5f, 3));
    });
    EXPECT_FALSE(agent->isOnNavMesh());
    // The call fails for want of a surface, yet the destination is remembered: the walk to x = 10
    // further down starts without another call.
    EXPECT_FALSE(agent->SetDestination(Vector3(10, 0, 3)));
    h.Step(5);
    EXPECT_NEAR(agent->transform()->position().x, 3, 1e-4f);
    ASSERT_TRUE(surface->BuildNavMesh());
    // Asked before any frame has run, so the build itself must put waiting agents on the surface.
    EXPECT_TRUE(agent->isOnNavMesh());
    h.StepSeconds(3);
    EXPECT_NEAR(agent->transform()->position().x, 10, 0.3f) << "the destination set before was kept";
    // Deactivating the surface's object takes effect at once: no step comes between this and the
    // checks.
    surface->gameObject()->SetActive(false);
    EXPECT_FALSE(agent->isOnNavMesh());
    NavMeshPath path;
    EXPECT_FALSE(agent->CalculatePath(Vector3(0), path));
}

}  // namespace
