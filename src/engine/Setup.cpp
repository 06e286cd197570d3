#include "engine/Setup.h"

#include "engine/core/Engine.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/window/SdlWindow.h"

namespace engine {

void InstallSystems(Engine& engine) {
    if (!engine.headless()) engine.AddSystem(std::make_unique<SdlWindow>(engine));
    engine.AddSystem(std::make_unique<NavigationSystem>(engine));
    engine.AddSystem(std::make_unique<PhysicsWorld>(engine));
}

bool WriteScreenshot(Engine& engine, const std::string& file) {
    engine.Log("screenshot " + file + " not written: nothing is drawn yet");
    return false;
}

}  // namespace engine
