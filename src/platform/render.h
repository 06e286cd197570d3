// SPDX-License-Identifier: MIT
#pragma once
// What the game may ask of the renderer: cameras, lit low-poly meshes, one directional light,
// particle effects and models built from data/models.json. Headless runs keep every component and
// its state (projection, enabled flags, materials, playing effects); only the drawing is skipped.
//
// World conventions: y up, +z forward; a camera looking along +z sees +x on the right of the screen.
// Screen points are pixels with the origin at the bottom-left corner.

#include <memory>
#include <string>
#include <string_view>

#include "platform/math.h"
#include "platform/scene.h"

namespace engine {
struct ParticleState;
}

class Camera final : public Component {
public:
    Camera();
    ~Camera() override;

    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the visible height in scene units
    float fieldOfView = 60.0f;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 500.0f;
    /// Moves the drawn picture only, in the camera's own axes (a shake): screen points, rays and
    /// the matrices below all use the unmoved camera, so nothing the game decides depends on it.
    Vector3 drawOffset{0.0f};

    /// The enabled camera of the active objects tagged "MainCamera", else the first enabled camera; may be null.
    static Camera* main();

    /// Width over height of the screen the camera draws to.
    float aspect() const;
    Matrix4 projectionMatrix() const;
    Matrix4 worldToCameraMatrix() const;
    /// worldToCameraMatrix moved by drawOffset: the view the renderer draws with.
    Matrix4 drawnWorldToCameraMatrix() const;
    /// The ray from the camera through a screen point (pixels, origin bottom-left).
    Ray ScreenPointToRay(Vector2 screenPixels) const;
    /// x, y in screen pixels; z the distance in front of the camera along its forward axis (negative: behind).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// Inverse of WorldToScreenPoint: z is the distance in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
};

/// The procedural meshes every model is built from, all centred on the origin:
/// Box 1x1x1; Sphere diameter 1; Capsule diameter 1, height 2 (along y); Cylinder diameter 1, height 1;
/// Cone base diameter 1 at y = -0.5, tip at y = +0.5; Plane 1x1 in x/z facing +y; None draws nothing.
enum class Primitive { None, Box, Sphere, Capsule, Cylinder, Cone, Plane };

/// A surface look. A renderer without a mesh tints every mesh below it (colours multiplied,
/// emissive added) and hides them while it is disabled: a model's root carries one, so swapping
/// the root's material changes the whole model's look (the frozen look) and disabling it hides
/// the model.
struct Material {
    std::string name;
    Color color{1.0f};             // alpha below 1 is drawn blended
    Color emissive{0.0f};          // added to the lit colour (rgb)
    bool unlit = false;            // ignore the light: flat colour (sky props, glows)
    bool operator==(const Material&) const = default;
};

class MeshRenderer final : public Component {
public:
    MeshRenderer();
    ~MeshRenderer() override;

    Primitive mesh = Primitive::None;
    // Where the mesh sits in its object's space, so a part's object can be its joint (a shoulder)
    // while the mesh hangs from it; children are not affected by these.
    Vector3 meshOffset{0.0f};
    Vector3 meshSize{1.0f};
    Quaternion meshRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float shadowSize = 0.0f;  // diameter of a soft round shadow on the ground under the object; 0: none

    const Material& material() const { return material_; }
    void SetMaterial(Material material) { material_ = std::move(material); }

private:
    Material material_;
};

/// The one directional light: it shines along its object's forward axis.
class Light final : public Component {
public:
    Light();
    ~Light() override;

    Color color{1.0f, 0.97f, 0.92f, 1.0f};
    float intensity = 1.0f;
    /// The enabled light of the active objects, or null.
    static Light* main();
};

namespace RenderSettings {
/// The sky gradient behind the world, from the top of the screen to the horizon line.
void SetSky(Color top, Color horizon);
Color skyTop();
Color skyHorizon();
/// Light that reaches every surface regardless of the sun.
void SetAmbient(Color ambient);
Color ambient();
/// Distance fog toward the horizon colour; start >= end turns it off.
void SetFog(float start, float end);
}  // namespace RenderSettings

/// A particle effect described in data/effects.json (kinds: "blood", "lightning", "ice", "fire",
/// "explosion", "healing", "victory", "dust", ...). Bursts emit once and finish; loops emit until stopped.
/// Particles live in world space once emitted.
class ParticleSystem final : public Component {
public:
    ParticleSystem();
    ~ParticleSystem() override;

    /// Chooses the effect by name. An unknown name (content registration checks every name it
    /// uses) logs one line and leaves the system without an effect: it shows nothing.
    void SetEffect(std::string_view effectName);
    const std::string& effect() const { return effect_; }
    /// Start playing when the object becomes active (default true).
    bool playOnAwake = true;
    /// Scales sizes, speeds and the emission radius of new particles.
    float scale = 1.0f;
    /// Also scale new particles by the object's world scale (its largest axis), so an effect grows
    /// with the object it sits on (a mine's blast scaled to its radius).
    bool scaleWithObject = false;
    /// What becomes of the object once a burst effect is over and its last particle gone: nothing,
    /// or it is deactivated, so that activating it again plays the effect again.
    enum class StopAction { None, Disable };
    StopAction stopAction = StopAction::None;

    void Play();
    /// Stops emitting; particles already out fade as usual.
    void Stop();
    /// Stops and removes every particle at once.
    void Clear();
    /// Emitting, or particles still alive.
    bool isPlaying() const;
    bool isEmitting() const;
    bool loop() const;
    int particleCount() const;

    engine::ParticleState& state() { return *state_; }
    const engine::ParticleState& state() const { return *state_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string effect_;
    std::unique_ptr<engine::ParticleState> state_;
};

/// Builds the model `modelName` of data/models.json under `parent` (or at the root): an object named
/// after the model whose children are the model's parts, each a child object named by its part name
/// ("Body", "Head", "ArmL", "ArmR", "LegL", "LegR", "Bow" for characters) with a MeshRenderer.
/// A part's object is its joint (unit scale; limbs hang from it through meshOffset), so animation
/// poses a model by setting the parts' local rotations and positions. Parts may nest.
/// The root carries a MeshRenderer with no mesh and a white material, to tint the whole model,
/// and the model's scale (a boss is a big zombie).
/// An unknown model (content registration checks every name it uses) logs one line and gives an
/// empty object of that name.
GameObject* BuildModel(std::string_view modelName, Transform* parent = nullptr);
/// Whether models.json and effects.json, as the render system read them at start, hold the name;
/// false without a render system.
bool HasModel(std::string_view modelName);
bool HasEffect(std::string_view effectName);
