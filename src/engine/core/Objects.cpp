// SPDX-License-Identifier: MIT
// The scene layer's objects, components and transforms.
#include <algorithm>

#include "engine/core/Dispatch.h"
#include "engine/core/Engine.h"
#include "platform/log.h"

namespace {
// Objects and components keep their own flags, names and ownership here, and report each change
// that matters to the current engine, which carries out the consequences. A GameObject owns its
// components and caches whether it is active in the hierarchy; that cache is refreshed down the
// tree before the engine hears of a change. The free functions and namespaces forward to the same
// engine, so they need one to be current.
engine::Engine& E() { return engine::Engine::Current(); }
}

// ---- Component

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    // Stopping here means the engine hears of real changes only, not of repeated calls.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // A component that is not attached yet has no object, so only its flag changes.
    if (gameObject_) E().OnEnabledChanged(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyQueued_) {
        Debug::Log("StartRoutine: \"" + (gameObject_ ? gameObject_->name : std::string("?")) +
                   "\" is inactive; the routine does not run");
        return {};
    }
    // The first step runs before Start returns, so the handle may already belong to a finished
    // routine.
    return E().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { E().routines().Stop(handle); }
void Component::StopAllRoutines() { E().routines().StopAll(this); }

void Component::RegisterOperation(std::string name, std::function<void()> op) {
    // Registering a name again replaces the earlier operation.
    operations_[std::move(name)] = std::move(op);
}

bool Component::CallOperation(std::string_view name) {
    auto it = operations_.find(name);
    if (it == operations_.end()) return false;
    auto op = it->second;  // the operation may re-register itself
    op();
    return true;
}

bool Component::HasOperation(std::string_view name) const { return operations_.find(name) != operations_.end(); }

// ---- GameObject

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->gameObject_ = this;
    // Added directly rather than through Attach, so the engine gets no OnComponentAttached for it.
    // transform_ stays a plain pointer into this list, which owns the transform.
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string objectName, Transform* parent) {
    GameObject* o = E().NewObject(std::move(objectName));
    if (parent) o->transform_->SetParent(parent, false);
    return o;
}

void GameObject::SetLayer(int layer) {
    assert(layer >= 0 && layer < 32);
    // Where assert is compiled out, a bad layer is pulled into range: 40 becomes 31 and -1 becomes
    // 0.
    layer_ = std::clamp(layer, 0, 31);
}

void GameObject::RefreshActiveTree() {
    const GameObject* parent = ParentObject();
    // An object switched on under an inactive parent stays inactive, and becomes active by itself
    // once the parent does, because its own switch is kept apart.
    const bool active = activeSelf_ && (!parent || parent->activeInHierarchy_);
    if (active == activeInHierarchy_) return;  // then its descendants' are right too
    // Stored before the recursion, since each child works out its state from its parent's cached
    // value.
    activeInHierarchy_ = active;
    for (Transform* child : transform_->children()) child->gameObject()->RefreshActiveTree();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Read before the switch changes, so the engine can compare old and new. Under an inactive
    // parent the two are equal, yet the call is still made.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    RefreshActiveTree();
    E().OnActiveChanged(this, was);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    // Taken now because the move below empties the unique_ptr.
    Component* c = component.get();
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    // Comes last, so the engine sees a component that already has its object and its owner.
    E().OnComponentAttached(c);
}

GameObject* GameObject::ParentObject() const {
    return transform_->parent() ? transform_->parent()->gameObject() : nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
    // Walks the whole object list, so the cost grows with the scene. Among several matches the
    // first in the engine's order wins; inactive objects and those queued for destruction are
    // passed over.
    for (auto& o : E().objects())
        if (o->tag == t && !o->destroyQueued_ && E().IsInLoadedScene(o.get()) && o->activeInHierarchy())
            return o.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
    std::vector<GameObject*> out;
    for (auto& o : E().objects())
        if (o->tag == t && !o->destroyQueued_ && E().IsInLoadedScene(o.get()) && o->activeInHierarchy())
            out.push_back(o.get());
    return out;
}

GameObject* GameObject::Find(std::string_view objectName) {
    for (auto& o : E().objects())
        if (o->name == objectName && !o->destroyQueued_ && E().IsInLoadedScene(o.get()) && o->activeInHierarchy())
            return o.get();
    return nullptr;
}

// ---- Free functions

void Destroy(GameObject* object) { E().QueueDestroy(object); }
void Destroy(GameObject* object, float seconds) { E().QueueDestroy(object, seconds); }
void Destroy(Component* component) { E().QueueDestroy(component); }
void DontDestroyOnLoad(GameObject* object) { E().MakePersistent(object); }

void RegisterTemplate(std::string name, TemplateRecipe recipe) { E().RegisterTemplate(std::move(name), std::move(recipe)); }
bool HasTemplate(std::string_view name) { return E().HasTemplate(name); }
void CheckTemplates() { E().CheckTemplates(); }
void CheckScenes() { E().CheckScenes(); }
GameObject* Instantiate(const Template& templ, Vector3 position, Quaternion rotation, Transform* parent) {
    return E().Instantiate(templ, position, rotation, parent);
}

namespace SceneManager {
void RegisterScene(int buildIndex, std::string name, SceneRecipe recipe) {
    E().RegisterScene(buildIndex, std::move(name), std::move(recipe));
}
// Returns with the old scene still in place, as RequestLoad only records what is to be built.
void LoadScene(int buildIndex) { E().RequestLoad(buildIndex, false); }
void LoadScene(std::string_view name) {
    if (auto index = E().SceneIndex(name))
        LoadScene(*index);
    else
        Debug::Log("LoadScene: no scene named \"" + std::string(name) + "\"");
}
std::shared_ptr<const AsyncOperation> LoadSceneAsync(int buildIndex) { return E().RequestLoad(buildIndex, true); }
// Gives null for an unknown name, as the index form does for an unknown index, so callers must
// test the result before reading progress from it.
std::shared_ptr<const AsyncOperation> LoadSceneAsync(std::string_view name) {
    if (auto index = E().SceneIndex(name)) return LoadSceneAsync(*index);
    Debug::Log("LoadSceneAsync: no scene named \"" + std::string(name) + "\"");
    return nullptr;
}
int ActiveSceneIndex() { return E().activeSceneIndex(); }
std::string ActiveSceneName() { return E().activeSceneName(); }
}  // namespace SceneManager

namespace Time {
float deltaTime() { return E().deltaTime(); }
// A float loses fine steps as the run grows: past 16384 seconds neighbouring values lie about
// 0.002 apart.
float time() { return static_cast<float>(E().time()); }
float timeScale() { return E().timeScale(); }
void SetTimeScale(float scale) { E().SetTimeScale(scale); }
std::int64_t frameCount() { return E().frame(); }
}  // namespace Time

namespace Application {
int targetFrameRate() { return E().targetFrameRate(); }
void SetTargetFrameRate(int fps) { E().SetTargetFrameRate(fps); }
void Quit() { E().RequestQuit(); }
bool isHeadless() { return E().headless(); }
// Returned by reference, so the caller can fill the slot as well as read it.
std::shared_ptr<void>& RunStateSlot(std::type_index type) { return E().RunState(type); }
}  // namespace Application

namespace Debug {
void Log(std::string_view line) { E().Log(line); }
}
