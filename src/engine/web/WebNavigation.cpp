// SPDX-License-Identifier: MIT
// Navigation in the browser build, without Recast/Detour: the walkable surface is the build area's
// box, paths are straight lines across it, and agents walk straight at their destination at their
// speed and acceleration, kept apart from each other. Blocks and walls do not bend their way.
// One log line says so when a surface is built.
#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine {

// Moves agents over a flat box instead of a navigation mesh. Build sets the box, AddAgent gives
// each agent a slot holding its velocity, and SetDestination stores a target clamped to the box.
// StepNavigation then moves the enabled agents and afterwards pushes overlapping ones apart.
// Nothing moves and path queries fail until a surface is built.
struct AgentSlot {
    NavMeshAgent* agent = nullptr;
    Vector3 velocity{0.0f};
};

namespace {

constexpr float kLongestStep = 0.1f;  // seconds: one long frame never throws agents apart

Vector3 Flat(Vector3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

struct NavigationSystem::Impl {
    explicit Impl(Engine& e) : engine(e) {}
    Engine& engine;
    bool built = false;
    bool told = false;
    Vector3 low{0.0f}, high{0.0f};  // the surface's box in the world
    // Owns the slots but only borrows the agents, so RemoveAgent must run before an agent is
    // destroyed.
    std::vector<std::unique_ptr<AgentSlot>> slots;

    // Height is ignored, and the edges count as inside.
    bool Inside(Vector3 p) const { return p.x >= low.x && p.x <= high.x && p.z >= low.z && p.z <= high.z; }
    Vector3 Clamp(Vector3 p) const {
        return {std::clamp(p.x, low.x, high.x), p.y, std::clamp(p.z, low.z, high.z)};
    }
    void Move(AgentSlot& s, float dt) const;
    void KeepApart(float dt) const;
};

NavigationSystem::NavigationSystem(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}

NavigationSystem::~NavigationSystem() = default;

// Straight walking has no surface to rasterise ahead of its build.
void NavigationSystem::Prepare(NavMeshSurface&) {}

bool NavigationSystem::Build(NavMeshSurface& surface) {
    // The offset is added without the object's rotation or scale. With a center at x 5 and a size
    // of 20, the box spans x -5 to 15. A later build replaces the box.
    Vector3 center = surface.transform()->position() + surface.center;
    impl_->low = center - surface.size * 0.5f;
    impl_->high = center + surface.size * 0.5f;
    impl_->built = true;
    surface.polygons_ = 1;
    TraceLine("navmesh").Str("surface", surface.gameObject()->name).Int("polygons", 1);
    if (!impl_->told)
        impl_->engine.Log("navigation: this build walks agents straight at their destination (no Recast/Detour)");
    impl_->told = true;
    return true;
}

// Agents keep their slots and destinations, and walk on after the next Build.
void NavigationSystem::SurfaceGone(NavMeshSurface& /*surface*/) { impl_->built = false; }

void NavigationSystem::AddAgent(NavMeshAgent& agent) {
    auto slot = std::make_unique<AgentSlot>();
    slot->agent = &agent;
    // The slot lives on the heap, so this pointer stays good when the vector grows.
    agent.slot_ = slot.get();
    impl_->slots.push_back(std::move(slot));
}

void NavigationSystem::RemoveAgent(NavMeshAgent& agent) {
    auto& slots = impl_->slots;
    std::erase_if(slots, [&](const auto& s) { return s->agent == &agent; });
    agent.slot_ = nullptr;
}

bool NavigationSystem::SetDestination(NavMeshAgent& agent, Vector3 target) {
    if (!impl_->built || !agent.slot_) return false;
    // A target outside the box is accepted and becomes the nearest point on its edge.
    agent.destination_ = impl_->Clamp(target);
    agent.hasDestination_ = true;
    return true;
}

void NavigationSystem::ResetPath(NavMeshAgent& agent) {
    agent.hasDestination_ = false;
    // Zeroing the velocity stops the agent at once, without braking.
    if (agent.slot_) agent.slot_->velocity = Vector3(0.0f);
}

bool NavigationSystem::Warp(NavMeshAgent& agent, Vector3 position) {
    if (!impl_->built) return false;
    agent.transform()->SetPosition(impl_->Clamp(position));
    // Drops the old destination, or the agent would walk back toward it.
    ResetPath(agent);
    return true;
}

bool NavigationSystem::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const {
    path.ClearCorners();
    if (!impl_->built || !impl_->Inside(from)) return false;
    Vector3 end = impl_->Clamp(to);
    path.corners = {from, end};
    // If the box ends at x 15, a target at x 20 gives an end corner at 15 and a partial path.
    path.status = impl_->Inside(to) ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return true;
}

bool NavigationSystem::CalculatePath(const NavMeshAgent& agent, Vector3 to, NavMeshPath& path) const {
    // Takes off the base offset so the path starts at the agent's foot.
    return CalculatePath(agent.transform()->position() - Vector3(0, agent.baseOffset, 0), to, path);
}

NavMeshPathStatus NavigationSystem::PathStatus(const NavMeshAgent& agent, Vector3 to) const {
    if (!impl_->built || !impl_->Inside(agent.transform()->position())) return NavMeshPathStatus::PathInvalid;
    return impl_->Inside(to) ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
}

bool NavigationSystem::SamplePosition(Vector3 position, Vector3& result, float maxDistance) const {
    // Written as a negation so that NaN is turned down too.
    if (!impl_->built || !(maxDistance > 0)) return false;
    Vector3 found = impl_->Clamp(position);
    // Clamping keeps the height, so the distance is purely horizontal. From x 18 to an edge at 15
    // it is 3: a limit of 3 passes, 2 fails and leaves the result untouched.
    if (glm::distance(found, position) > maxDistance) return false;
    result = found;
    return true;
}

float NavigationSystem::RemainingDistance(const NavMeshAgent& agent) const {
    if (!agent.hasDestination_) return 0.0f;
    return glm::length(Flat(agent.destination_ - agent.transform()->position()));
}

Vector3 NavigationSystem::Velocity(const NavMeshAgent& agent) const {
    return agent.slot_ ? agent.slot_->velocity : Vector3(0.0f);
}

bool NavigationSystem::OnNavMesh(const NavMeshAgent& agent) const { return impl_->built && agent.slot_; }

int NavigationSystem::agentsOnSurface() const { return impl_->built ? static_cast<int>(impl_->slots.size()) : 0; }

// Speeds up toward the top speed along the straight line, slows to a halt inside the stopping
// distance, and turns the object toward its motion.
void NavigationSystem::Impl::Move(AgentSlot& s, float dt) const {
    NavMeshAgent& a = *s.agent;
    Vector3 pos = a.transform()->position();
    Vector3 to = Flat(a.destination_ - pos);
    float distance = glm::length(to);
    Vector3 wanted(0.0f);
    // The floor of 0.01 keeps the division below away from a zero distance.
    if (a.hasDestination_ && !a.isStopped && distance > std::max(a.stoppingDistance, 0.01f))
        wanted = to / distance * std::min(a.speed, distance / dt);
    Vector3 change = wanted - s.velocity;
    float most = a.acceleration * dt;
    // An acceleration of 8 over 0.1 s allows a change of 0.8. Braking goes through the same limit,
    // so a stopped agent glides to rest.
    if (glm::length(change) > most) change = glm::normalize(change) * most;
    s.velocity += change;
    // Also protects the normalize below from a zero vector.
    if (glm::length(s.velocity) < 1e-4f) return;
    a.transform()->SetPosition(Clamp(pos + s.velocity * dt));
    if (!a.updateRotation) return;
    Quaternion facing = Math::LookRotation(glm::normalize(s.velocity));
    // This is a share of the turn still left, not a fixed angle: 120 over 0.1 s gives 12/180,
    // about 7 percent, so turning eases out.
    float turn = a.angularSpeed * dt / 180.0f;
    a.transform()->SetRotation(Math::Slerp(a.transform()->rotation(), facing, std::min(1.0f, turn)));
}

// Agents closer than their two radii are pushed apart, half each.
void NavigationSystem::Impl::KeepApart(float /*dt*/) const {
    for (size_t i = 0; i < slots.size(); ++i) {
        NavMeshAgent& a = *slots[i]->agent;
        for (size_t j = i + 1; j < slots.size(); ++j) {
            NavMeshAgent& b = *slots[j]->agent;
            Vector3 d = Flat(b.transform()->position() - a.transform()->position());
            float gap = glm::length(d), reach = a.radius + b.radius;
            // Agents on the same spot have no direction to be pushed in and are left alone.
            if (gap >= reach || gap < 1e-4f) continue;
            // Two radii of 0.5 with a gap of 0.6 give 0.2 each, which restores the full distance
            // of 1 unless the box's edge holds one back.
            Vector3 push = d / gap * ((reach - gap) * 0.5f);
            a.transform()->SetPosition(Clamp(a.transform()->position() - push));
            b.transform()->SetPosition(Clamp(b.transform()->position() + push));
        }
    }
}

void NavigationSystem::StepNavigation(float dt) {
    if (!impl_->built || dt <= 0) return;
    // A frame of half a second moves agents by only 0.1 s. The dt check above also keeps Move from
    // dividing by zero.
    dt = std::min(dt, kLongestStep);
    for (auto& s : impl_->slots)
        if (s->agent->isActiveAndEnabled()) impl_->Move(*s, dt);
    // Covers disabled agents too, so they can still push and be pushed.
    impl_->KeepApart(dt);
}

}  // namespace engine
