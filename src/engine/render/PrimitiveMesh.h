#pragma once
// Flat-shaded triangle lists of the procedural primitives (see Primitive in platform/render.h).
// Faces wind counter-clockwise seen from outside; each vertex is position xyz, normal xyz.

#include <vector>

#include "platform/render.h"

namespace engine {

struct MeshData {
    std::vector<float> vertices;  // 6 floats a vertex
    int vertexCount() const { return static_cast<int>(vertices.size() / 6); }
};

MeshData BuildPrimitive(Primitive primitive);

}  // namespace engine
