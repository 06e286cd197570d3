// SPDX-License-Identifier: MIT
#pragma once
// The render system's tables: the models of data/models.json and the effects of data/effects.json,
// read once when the system starts and owned by it.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/ParticleState.h"
#include "platform/render.h"

namespace engine {

struct PartDef {
    std::string name;
    std::string parent;  // empty: the model's root
    Primitive mesh = Primitive::Box;
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 offset{0.0f};
    Vector3 size{1.0f};
    Quaternion meshRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Material material;
    bool active = true;
};

struct ModelDef {
    float shadow = 0.0f;
    float scale = 1.0f;
    std::vector<PartDef> parts;
};

class RenderContent {
public:
    /// Reads both files of the content folder; throws DataError naming the file and the field.
    static RenderContent Load();

    /// Null when the name is unknown.
    const ModelDef* FindModel(std::string_view name) const;
    const EffectDef* FindEffect(std::string_view name) const;

private:
    std::map<std::string, ModelDef, std::less<>> models_;
    std::map<std::string, EffectDef, std::less<>> effects_;

    friend void ReadModels(RenderContent& content);
    friend void ReadEffects(RenderContent& content);
};

void ReadModels(RenderContent& content);
void ReadEffects(RenderContent& content);

}  // namespace engine
