// SPDX-License-Identifier: MIT
#pragma once
// The scene layer: objects, transforms, components, templates, scenes, frame time.
//
// Lifecycle of a component (pinned by tests):
//   Awake + OnEnable   when created on an active object (deferred to the end of a template or scene
//                      build, and to the first activation of an inactive object)
//   Start              before its first Update, in the next frame's start stage
//   Update, LateUpdate every frame while its object is active and it is enabled
//   OnDisable          when disabled or its object deactivated; routines end on deactivation
//   OnDestroy          at the end of the frame in which it (or its object) was destroyed

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"

class GameObject;
class Transform;
class Collider;

namespace engine {
struct Dispatch;
class Engine;
}

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    /// Starts a routine owned by this component; its first step runs before this returns.
    /// On an inactive object the routine is dropped with one log line.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    /// Operations callable by name (animation events, data-bound buttons).
    bool CallOperation(std::string_view name);
    bool HasOperation(std::string_view name) const;

protected:
    Component() = default;
    void RegisterOperation(std::string name, std::function<void()> op);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base hooks note that the class has none of its own, so the frame stops calling them
    // (most components, the parts of a model, never update). An override does not call them.
    virtual void Update() { updates_ = false; }
    virtual void LateUpdate() { lateUpdates_ = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(Collider* /*other*/) {}

private:
    friend class GameObject;
    friend struct engine::Dispatch;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyQueued_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and OnDisable still owed
    bool updates_ = true;         // cleared by the base Update: nothing to call each frame
    bool lateUpdates_ = true;
    std::uint64_t made_ = 0;      // its place in the order components are made
    std::map<std::string, std::function<void()>, std::less<>> operations_;
};

class Transform final : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        MarkMoved();
    }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = glm::normalize(q);
        MarkMoved();
    }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        MarkMoved();
    }

    Vector3 position() const {
        if (!parent_) return localPosition_;
        if (moved_) UpdateWorld();
        return Vector3(world_[3]);
    }
    Quaternion rotation() const {
        if (!parent_) return localRotation_;
        if (moved_) UpdateWorld();
        return worldRotation_;
    }
    Vector3 lossyScale() const;
    void SetPosition(Vector3 world);
    void SetRotation(Quaternion world);
    void SetPositionAndRotation(Vector3 world, Quaternion rotation);
    Vector3 eulerAngles() const { return Math::EulerAngles(rotation()); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Math::Euler(degrees)); }

    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;
    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3(0, 1, 0));
    void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(Vector3 eulerDegrees);  // about the local axes

    Matrix4 localToWorldMatrix() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const;
    Vector3 InverseTransformDirection(Vector3 world) const;

    Transform* parent() const { return parent_; }
    /// Re-parents; with `worldPositionStays` the world position, rotation and scale are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& children() const { return children_; }
    /// A descendant by a path of child names ("Canvas/Health"); null when absent.
    Transform* Find(std::string_view path) const;
    Transform* root();
    bool IsChildOf(const Transform* ancestor) const;
    /// Changes whenever the world pose may have changed (this transform's or one above it moved,
    /// or it changed parent): a cache of something worked out from the pose compares it.
    std::uint64_t poseVersion() const { return poseVersion_; }

private:
    friend class GameObject;
    friend struct engine::Dispatch;
    /// The world pose of this transform and its descendants is to be worked out again. A moved
    /// transform's descendants are always marked too, so a clean one has a clean chain above it.
    void MarkMoved();
    /// Works out the world pose if it is out of date, the parent's first.
    void UpdateWorld() const;

    Vector3 localPosition_{0.0f};
    Quaternion localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    // The world pose, kept: asked many times a frame (drawing, physics, the game) and rarely changed.
    mutable Matrix4 world_{1.0f};
    mutable Quaternion worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable Vector3 worldScale_{1.0f};
    mutable bool moved_ = true;
    std::uint64_t poseVersion_ = 0;
};

class GameObject final : public Object {
public:
    /// A new active object in the scene being built (or the active scene), with a Transform.
    /// The engine owns it; it is deleted at the end of the frame in which it is destroyed.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer() const { return layer_; }
    void SetLayer(int layer);  // [Limit: 0..31]
    bool CompareTag(std::string_view t) const { return tag == t; }

    Transform* transform() const { return transform_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool destroyed() const { return destroyQueued_; }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = As<T>(*c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = As<T>(*c)) out.push_back(t);
        return out;
    }
    /// On this object or its nearest ancestor that has one.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->ParentObject())
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    /// On this object or the first descendant (depth first) that has one.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->children())
            if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// First active object of the loaded scenes with this tag, or null.
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    /// First active object with this name, or null.
    static GameObject* Find(std::string_view name);

private:
    friend struct engine::Dispatch;
    friend class engine::Engine;
    friend class Transform;
    explicit GameObject(std::string objectName);
    /// The component as a T, or null. A final class is matched by its exact type, which is what
    /// the cast would find and far cheaper: the UI asks for its rectangles and canvases all the time.
    template <class T>
    static T* As(Component& c) {
        if constexpr (std::is_final_v<T>)
            return typeid(c) == typeid(T) ? static_cast<T*>(&c) : nullptr;
        else
            return dynamic_cast<T*>(&c);
    }
    /// Brings the kept activity of this object and its descendants up to date after a change of
    /// its own flag or of its parent.
    void RefreshActiveTree();
    void Attach(std::unique_ptr<Component> component);
    GameObject* ParentObject() const;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = As<T>(*c)) out.push_back(t);
        for (Transform* child : transform_->children())
            child->gameObject()->CollectInChildren(out, includeInactive);
    }

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;  // kept: asked of every component every frame
    bool destroyQueued_ = false;
    int sceneId_ = 0;  // 0: survives scene loads
};

// Asked many times a frame by nearly every component: inline.
inline Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }
inline bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

/// Destroys at the end of this frame (or after `seconds` of game time) the object with its children.
void Destroy(GameObject* object);
void Destroy(GameObject* object, float seconds);
void Destroy(Component* component);
/// Keeps a root object (and its children) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

/// A named recipe that builds a fresh object tree; references inside the tree are wired by the recipe.
using TemplateRecipe = std::function<GameObject*()>;
/// A reference to a template in scene data; empty means "none".
struct Template {
    std::string name;
    explicit operator bool() const { return !name.empty(); }
    bool operator==(const Template&) const = default;
};
void RegisterTemplate(std::string name, TemplateRecipe recipe);
bool HasTemplate(std::string_view name);
/// Builds every registered template once, out of the scene and never woken, and removes it again:
/// a model, effect or animation controller that no table holds throws DataError naming the table,
/// the name and the template. Run once content is registered, so bad data stops the start.
void CheckTemplates();
/// Assembles every registered scene the same way, as a load would, and removes it again: a name
/// that no table holds (an object an animator shows among them) throws DataError naming the scene.
void CheckScenes();
/// Builds a copy of the template at a world position and rotation. Awake and OnEnable of its
/// components run after the whole tree is built, before this returns.
GameObject* Instantiate(const Template& templ, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

/// A scene is assembled in steps so that an asynchronous load can report honest progress.
using SceneStep = std::function<void()>;
using SceneRecipe = std::function<std::vector<SceneStep>()>;

struct AsyncOperation {
    float progress = 0;  // grows with the assembled steps; 1 once the scene is active
    bool isDone = false;
};

namespace SceneManager {
void RegisterScene(int buildIndex, std::string name, SceneRecipe recipe);
/// Replaces the active scene at the end of this frame.
void LoadScene(int buildIndex);
void LoadScene(std::string_view name);
/// Assembles the scene one step a frame and replaces the active scene when done.
std::shared_ptr<const AsyncOperation> LoadSceneAsync(int buildIndex);
std::shared_ptr<const AsyncOperation> LoadSceneAsync(std::string_view name);
int ActiveSceneIndex();
std::string ActiveSceneName();
}  // namespace SceneManager

namespace Time {
float deltaTime();
float time();                 // game seconds since start; the first frame sees 0
/// Game time runs at this rate from the next frame on; 0 holds it (a pause): timed waits, agents,
/// animation and effects stand still while the frame, its input and the interface go on.
float timeScale();
void SetTimeScale(float scale);  // [Limit: 0 to 100]
std::int64_t frameCount();    // frames begun, the first frame is 1
}  // namespace Time

namespace Application {
int targetFrameRate();
void SetTargetFrameRate(int fps);  // 0 or less: the platform default
void Quit();
bool isHeadless();

/// The slot RunState<T> keeps its state in: empty until first used.
std::shared_ptr<void>& RunStateSlot(std::type_index type);
/// The running game's own state of type `T`, made on first use. The engine keeps it and destroys it
/// after its scene objects, so each run (and each test's engine) starts with a fresh one.
template <class T>
T& RunState() {
    std::shared_ptr<void>& slot = RunStateSlot(typeid(T));
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
}
}  // namespace Application
