// SPDX-License-Identifier: MIT
// Models of data/models.json: each a tree of parts, every part one procedural primitive.
#include <map>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/RenderContent.h"
#include "engine/render/RenderSystem.h"
#include "platform/data.h"
#include "platform/render.h"

namespace engine {
namespace {

// Reads model definitions from JSON and builds them as trees of game objects. ReadModels parses
// each model into a ModelDef with its parts in file order; BuildModel later looks one up through
// the RenderSystem and creates a root plus one child object per part. Both rely on a part's parent
// coming earlier in the list. Bad mesh or parent names are reported while reading, an unknown
// model name while building.
Primitive ParsePrimitive(const DataNode& n) {
    static const std::map<std::string, Primitive, std::less<>> names = {
        {"none", Primitive::None},         {"box", Primitive::Box},   {"sphere", Primitive::Sphere},
        {"capsule", Primitive::Capsule},   {"cylinder", Primitive::Cylinder},
        {"cone", Primitive::Cone},         {"plane", Primitive::Plane}};
    auto it = names.find(n.AsString());
    // Fail must not return, since the iterator is dereferenced right after.
    if (it == names.end()) n.Fail("\"" + n.AsString() + "\" is not box, sphere, capsule, cylinder, cone, plane or none");
    return it->second;
}

Material ParseMaterial(const DataNode& n, const std::string& name) {
    Material m;
    m.name = name;
    // A missing key leaves the default of Material in place.
    if (n.Has("color")) m.color = n["color"].AsColor();
    if (n.Has("emissive")) m.emissive = n["emissive"].AsColor();
    m.unlit = n.Bool("unlit", false);
    return m;
}

PartDef ParsePart(const DataNode& n, const ModelDef& model) {
    PartDef p;
    p.name = n.String("name");
    p.parent = n.String("parent", "");
    if (!p.parent.empty()) {
        bool known = false;
        // model.parts holds just the parts read so far, so a part cannot name itself or a later
        // one, and cycles cannot arise.
        for (const PartDef& q : model.parts) known = known || q.name == p.parent;
        if (!known) n["parent"].Fail("expected the name of an earlier part");
    }
    // Leaving the mesh out gives a box; a bare pivot has to say "none".
    p.mesh = n.Has("mesh") ? ParsePrimitive(n["mesh"]) : Primitive::Box;
    p.position = n.Vec3("position", p.position);
    p.rotation = Math::Euler(n.Vec3("rotation", Vector3(0.0f)));
    p.offset = n.Vec3("offset", p.offset);
    p.size = n.Vec3("size", p.size);
    p.meshRotation = Math::Euler(n.Vec3("meshRotation", Vector3(0.0f)));
    p.material = ParseMaterial(n, p.name);
    p.active = n.Bool("active", true);
    return p;
}

ModelDef ParseModel(const DataNode& n) {
    ModelDef m;
    m.shadow = n.Float("shadow", 0.0f);
    m.scale = n.Float("scale", 1.0f);
    for (const DataNode& part : n["parts"].Items()) m.parts.push_back(ParsePart(part, m));
    return m;
}

Transform* FindPart(GameObject* root, const std::vector<GameObject*>& built, const std::string& name) {
    // Of parts that share a name, the first built wins. A name that matches none, such as the
    // empty parent of a top-level part, gives the root.
    for (GameObject* o : built)
        if (o->name == name) return o->transform();
    return root->transform();
}

const ModelDef* FindModelDef(std::string_view name) {
    auto* render = Engine::Find<RenderSystem>();
    // Without a RenderSystem the result is the same as for an unknown model.
    return render ? render->content().FindModel(name) : nullptr;
}

}  // namespace

void ReadModels(RenderContent& content) {
    DataNode models = Content::Load("models.json")["models"];
    for (const std::string& key : models.Keys()) content.models_.emplace(key, ParseModel(models[key]));
}

const ModelDef* RenderContent::FindModel(std::string_view name) const {
    auto it = models_.find(name);
    return it == models_.end() ? nullptr : &it->second;
}

}  // namespace engine

using engine::ModelDef;
using engine::PartDef;

bool HasModel(std::string_view modelName) { return engine::FindModelDef(modelName) != nullptr; }

GameObject* BuildModel(std::string_view modelName, Transform* parent) {
    const ModelDef* def = engine::FindModelDef(modelName);
    GameObject* root = GameObject::Create(std::string(modelName), parent);
    // The root already exists here, so an unknown name gives a bare object instead of null.
    if (!def) {
        engine::Engine::Current().UnknownName("models.json: models: no model named \"" + std::string(modelName) + "\"",
                                              "an empty object stands in");
        return root;
    }
    root->transform()->SetLocalScale(Vector3(def->scale));
    // This renderer has no mesh, so MeshPass passes its colour on to the parts below, and
    // disabling it hides them.
    auto* tint = root->AddComponent<MeshRenderer>();
    tint->shadowSize = def->shadow;
    std::vector<GameObject*> built;
    for (const PartDef& p : def->parts) {
        GameObject* part = GameObject::Create(p.name, engine::FindPart(root, built, p.parent));
        part->transform()->SetLocalPosition(p.position);
        part->transform()->SetLocalRotation(p.rotation);
        auto* r = part->AddComponent<MeshRenderer>();
        r->mesh = p.mesh;
        r->meshOffset = p.offset;
        // The size goes to the mesh and not to the part's transform, so child parts are not
        // stretched by it.
        r->meshSize = p.size;
        r->meshRotation = p.meshRotation;
        r->SetMaterial(p.material);
        // An inactive part is still built and listed, so later parts can hang from it and it can
        // be switched on afterwards.
        if (!p.active) part->SetActive(false);
        built.push_back(part);
    }
    return root;
}
