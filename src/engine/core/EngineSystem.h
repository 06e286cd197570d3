// SPDX-License-Identifier: MIT
#pragma once
// A facility's share of the frame. The engine calls each hook from its stage of Engine::RunFrame.

#include <vector>

class GameObject;

namespace engine {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void ReadInput() {}                    // stage 1: feed pointer and back key
    virtual void StepNavigation(float /*dt*/) {}   // stage 4
    virtual void StepPhysics() {}                  // stage 7
    virtual void StepAnimation(float /*dt*/) {}    // stage 8
    virtual void StepUi() {}                       // stage 9
    virtual void RunCallbacks() {}                 // stage 10: outside results handed to the loop
    virtual void Render() {}                       // stage 12, with a window only
    virtual void OnObjectDeleting(GameObject* /*object*/) {}  // just before the engine deletes it
    virtual void OnPause(bool /*paused*/) {}                  // the window lost or regained focus
    virtual void ReadWhilePaused() {}                         // a paused frame: window events only
    // A template or scene built at start for the check, never woken: reports each name its objects
    // use that no table holds (Engine::UnknownName throws then).
    virtual void CheckBuilt(const std::vector<GameObject*>& /*built*/) {}
};

}  // namespace engine
