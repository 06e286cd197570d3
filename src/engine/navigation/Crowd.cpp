// SPDX-License-Identifier: MIT
// Agents on DetourCrowd: joining and leaving the crowd, destinations, the per-frame step.
#include <algorithm>
#include <cmath>

#include <DetourCommon.h>

#include "engine/core/Engine.h"
#include "engine/navigation/CrowdImpl.h"

namespace engine {
namespace {

constexpr float kLongestStep = 0.05f;       // seconds; a longer frame is taken as this long
constexpr float kRetargetDistance = 0.1f;   // a destination that moved less is not requested again
constexpr float kMovedByOthers = 1e-3f;     // an object moved further than this was placed by game code
constexpr float kRestartMargin = 0.05f;     // a halted agent walks again once this far beyond its stop
constexpr float kTurnFromSpeed = 0.1f;      // slower agents keep their facing
constexpr float kSameTarget = 1.0f;         // destinations closer than this are one for queueing
constexpr float kTouchGap = 0.1f;           // agents closer than their radii and this touch
constexpr float kAheadCosine = 0.7f;        // a halted agent within 45 degrees of the way blocks it
constexpr float kBlockedSpeed = 0.5f;       // of the top speed: slower than this, an agent is held up
const Vector3 kPlaceHalfExtents(5.0f, 5.0f, 5.0f);
const Vector3 kTargetHalfExtents(2.0f, 4.0f, 2.0f);

Vector3 Up(float y) { return Vector3(0, y, 0); }

}  // namespace

void NavigationSystem::Impl::MakeCrowd(int size) {
    active.clear();  // it pointed into the crowd being replaced
    crowd.reset(dtAllocCrowd());
    // The crowd's neighbour grid has cells of three times this radius: keep them small.
    float widest = 0.1f;
    for (auto& s : slots) widest = std::max(widest, s->agent->radius);
    crowd->init(size, widest, mesh.get());
    // Low-cost avoidance: 5 directions, 2 rings, 1 refinement (a quarter of the default's cost).
    dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 1;
    crowd->setObstacleAvoidanceParams(0, &avoid);
    capacity = size;
    joined = 0;
    byCrowdIndex.assign(static_cast<size_t>(size), nullptr);
    for (auto& s : slots) s->crowd = -1;
    for (auto& s : slots) Join(*s);
}

dtCrowdAgentParams NavigationSystem::Impl::ParamsFor(const NavMeshAgent& a) const {
    dtCrowdAgentParams p{};
    p.radius = std::max(a.radius, 0.01f);
    p.height = std::max(a.height, 0.01f);
    p.maxAcceleration = std::max(a.acceleration, 0.0f);
    p.maxSpeed = a.isStopped ? 0.0f : std::max(a.speed, 0.0f);
    // The crowd looks at no more than 32 agents in range, then keeps the nearest 6: a wide range in a
    // dense crowd misses the agents that actually touch.
    p.collisionQueryRange = p.radius * 3.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.separationWeight = 2.0f;
    return p;
}

// An agent that appears is placed on the nearest surface point, and heads for its destination.
void NavigationSystem::Impl::Join(AgentSlot& s) {
    if (!crowd || s.crowd >= 0) return;
    if (joined >= capacity) return MakeCrowd(capacity * 2);
    NavMeshAgent& a = *s.agent;
    Vector3 at;
    if (!Nearest(a.transform()->position() - Up(a.baseOffset), kPlaceHalfExtents, at)) return;
    s.params = ParamsFor(a);
    int index = crowd->addAgent(ToDetour(at).data(), &s.params);
    if (index < 0) return;
    s.crowd = index;
    byCrowdIndex[static_cast<size_t>(index)] = &s;
    ++joined;
    a.transform()->SetPosition(at + Up(a.baseOffset));
    s.written = a.transform()->position();
    s.requested = false;
    s.halt = AgentSlot::Halt::Moving;
    if (a.hasDestination_) Request(s, a.destination_, true);
}

void NavigationSystem::Impl::Leave(AgentSlot& s) {
    if (s.crowd < 0) return;
    if (crowd) crowd->removeAgent(s.crowd);
    byCrowdIndex[static_cast<size_t>(s.crowd)] = nullptr;
    s.crowd = -1;
    --joined;
}

bool NavigationSystem::Impl::Request(AgentSlot& s, Vector3 target, bool force) {
    Vector3 on;
    dtPolyRef ref = Nearest(target, kTargetHalfExtents, on);
    if (!ref) return false;
    if (!force && s.requested && glm::distance(on, s.target) < kRetargetDistance) return true;
    crowd->requestMoveTarget(s.crowd, ref, ToDetour(on).data());
    s.target = on;
    s.requested = true;
    s.halt = AgentSlot::Halt::Moving;
    return true;
}

void NavigationSystem::Impl::SyncParams(AgentSlot& s) {
    dtCrowdAgentParams p = ParamsFor(*s.agent);
    if (p.radius == s.params.radius && p.height == s.params.height && p.maxAcceleration == s.params.maxAcceleration &&
        p.maxSpeed == s.params.maxSpeed)
        return;
    s.params = p;
    crowd->updateAgentParameters(s.crowd, &s.params);
}

// The crowd has no stopping distance and lets agents heading for one point pile into each other.
// An agent halts within its stopping distance (half its radius at least), or when it touches a
// halted agent nearer to the same destination: a crowd comes to rest round its target in a ring
// instead of squeezing into it. It walks again once the destination moves out of reach, or once
// nothing halted stands in its way.
void NavigationSystem::Impl::ApplyStopping(AgentSlot& s) {
    if (!s.requested) return;
    float stop = std::max(s.agent->stoppingDistance, s.params.radius * 0.5f);
    float left = Remaining(s);
    switch (s.halt) {
        case AgentSlot::Halt::Moving:
            if (left <= stop)
                Halt(s, AgentSlot::Halt::AtStop);
            else if (QueuedBehind(s))
                Halt(s, AgentSlot::Halt::Behind);
            break;
        case AgentSlot::Halt::AtStop:
            if (left > stop + kRestartMargin) Request(s, s.target, true);
            break;
        case AgentSlot::Halt::Behind:
            if (left <= stop)
                s.halt = AgentSlot::Halt::AtStop;
            else if (!QueuedBehind(s))
                Request(s, s.target, true);
            break;
    }
}

void NavigationSystem::Impl::Halt(AgentSlot& s, AgentSlot::Halt why) {
    const float still[3] = {0, 0, 0};
    crowd->requestMoveVelocity(s.crowd, still);
    dtCrowdAgent* ag = crowd->getEditableAgent(s.crowd);  // halt at once rather than coast past the stop
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    s.halt = why;
}

bool NavigationSystem::Impl::QueuedBehind(const AgentSlot& s) const {
    const dtCrowdAgent* ag = crowd->getAgent(s.crowd);
    // The crowd finds neighbours for walking agents only: any other keeps a list from an older
    // update, whose indices may lie past the active agents of the last one.
    if (ag->state != DT_CROWDAGENT_STATE_WALKING) return false;
    if (dtVlen(ag->vel) > kBlockedSpeed * s.params.maxSpeed) return false;  // still finding a way round
    Vector3 at = FromDetour(ag->npos);
    float mine = glm::distance(at, s.target);
    for (int i = 0; i < ag->nneis; ++i) {
        // A neighbour's index counts in the crowd's list of active agents, not in the crowd itself.
        auto index = static_cast<size_t>(ag->neis[i].idx);
        if (index >= active.size()) continue;
        const dtCrowdAgent* near = active[index];
        const AgentSlot* other = byCrowdIndex[static_cast<size_t>(near - crowd->getAgent(0))];
        if (!other || other->halt == AgentSlot::Halt::Moving || glm::distance(other->target, s.target) > kSameTarget)
            continue;
        Vector3 there = FromDetour(crowd->getAgent(other->crowd)->npos);
        float touch = s.params.radius + other->params.radius + kTouchGap;
        Vector3 toOther = there - at, toTarget = s.target - at;
        toOther.y = toTarget.y = 0;
        bool ahead = glm::dot(Math::Normalized(toOther), Math::Normalized(toTarget)) > kAheadCosine;
        if (glm::length(toOther) <= touch && ahead && glm::distance(there, s.target) < mine) return true;
    }
    return false;
}

float NavigationSystem::Impl::Remaining(const AgentSlot& s) const {
    if (!s.requested) return 0;
    const dtCrowdAgent* ag = crowd->getAgent(s.crowd);
    Vector3 at = FromDetour(ag->npos);
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners == 0) return glm::distance(at, s.target);
    float left = 0;
    for (int i = 0; i < ag->ncorners; ++i) {
        Vector3 corner = FromDetour(&ag->cornerVerts[i * 3]);
        left += glm::distance(at, corner);
        at = corner;
    }
    if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) left += glm::distance(at, s.target);
    return left;
}

// The object follows its agent, turning toward its motion at no more than its angular speed.
void NavigationSystem::Impl::Follow(AgentSlot& s, float dt) {
    NavMeshAgent& a = *s.agent;
    const dtCrowdAgent* ag = crowd->getAgent(s.crowd);
    Transform* t = a.transform();
    t->SetPosition(FromDetour(ag->npos) + Up(a.baseOffset));
    s.written = t->position();
    Vector3 flat(ag->vel[0], 0, ag->vel[2]);
    if (!a.updateRotation || glm::length(flat) < kTurnFromSpeed) return;
    Quaternion from = t->rotation();
    Quaternion to = Math::LookRotation(flat);
    float angle = 2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(from, to)))) * Math::Rad2Deg;
    float step = a.angularSpeed * dt;
    t->SetRotation(angle <= step ? to : Math::Slerp(from, to, step / angle));
}

void NavigationSystem::AddAgent(NavMeshAgent& agent) {
    if (agent.slot_) return;
    auto slot = std::make_unique<AgentSlot>();
    slot->agent = &agent;
    agent.slot_ = slot.get();
    impl_->slots.push_back(std::move(slot));
    impl_->Join(*agent.slot_);
}

void NavigationSystem::RemoveAgent(NavMeshAgent& agent) {
    AgentSlot* s = agent.slot_;
    if (!s) return;
    impl_->Leave(*s);
    agent.slot_ = nullptr;
    agent.hasDestination_ = false;
    std::erase_if(impl_->slots, [s](auto& p) { return p.get() == s; });
}

bool NavigationSystem::SetDestination(NavMeshAgent& agent, Vector3 target) {
    agent.destination_ = target;
    agent.hasDestination_ = true;
    AgentSlot* s = agent.slot_;
    return s && s->crowd >= 0 && impl_->Request(*s, target, false);
}

void NavigationSystem::ResetPath(NavMeshAgent& agent) {
    AgentSlot* s = agent.slot_;
    if (!s) return;
    if (s->crowd >= 0) impl_->crowd->resetMoveTarget(s->crowd);
    s->requested = false;
    s->halt = AgentSlot::Halt::Moving;
}

bool NavigationSystem::Warp(NavMeshAgent& agent, Vector3 position) {
    agent.hasDestination_ = false;
    agent.transform()->SetPosition(position);
    AgentSlot* s = agent.slot_;
    if (!s) return false;
    impl_->Leave(*s);
    impl_->Join(*s);
    return s->crowd >= 0;
}

float NavigationSystem::RemainingDistance(const NavMeshAgent& agent) const {
    const AgentSlot* s = agent.slot_;
    return s && s->crowd >= 0 ? impl_->Remaining(*s) : 0.0f;
}

Vector3 NavigationSystem::Velocity(const NavMeshAgent& agent) const {
    const AgentSlot* s = agent.slot_;
    if (!s || s->crowd < 0) return Vector3(0.0f);
    return FromDetour(impl_->crowd->getAgent(s->crowd)->vel);
}

bool NavigationSystem::OnNavMesh(const NavMeshAgent& agent) const { return agent.slot_ && agent.slot_->crowd >= 0; }

int NavigationSystem::agentsOnSurface() const { return impl_->joined; }

void NavigationSystem::StepNavigation(float dt) {
    Impl& n = *impl_;
    n.Grow(dt);
    if (!n.crowd || n.joined == 0) return;
    dt = std::clamp(dt, 0.0f, kLongestStep);
    for (auto& owned : n.slots) {
        AgentSlot& s = *owned;
        if (s.crowd < 0) continue;
        if (glm::distance(s.agent->transform()->position(), s.written) > kMovedByOthers) {
            n.Leave(s);  // placed by game code: start again from there
            n.Join(s);
            continue;
        }
        n.SyncParams(s);
        n.ApplyStopping(s);
    }
    n.crowd->update(dt, nullptr);
    n.active.resize(static_cast<size_t>(n.capacity));
    n.active.resize(static_cast<size_t>(n.crowd->getActiveAgents(n.active.data(), n.capacity)));
    for (auto& s : n.slots)
        if (s->crowd >= 0) n.Follow(*s, dt);
}

}  // namespace engine
