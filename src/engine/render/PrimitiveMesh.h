// SPDX-License-Identifier: MIT
#pragma once
// Flat-shaded triangle lists of the procedural primitives (see Primitive in platform/render.h).
// Faces wind counter-clockwise seen from outside; each vertex is position xyz, normal xyz.

#include <cstdint>
#include <vector>

#include "platform/render.h"

namespace engine {

struct MeshData {
    std::vector<float> vertices;  // 6 floats a vertex
    int vertexCount() const { return static_cast<int>(vertices.size() / 6); }
};

struct IndexedMesh {
    std::vector<float> vertices;  // unique position + normal pairs
    std::vector<std::uint16_t> indices;
};

MeshData BuildPrimitive(Primitive primitive);
/// The same triangles with shared corners merged: fewer vertices for the vertex stage.
IndexedMesh Indexed(const MeshData& mesh);

}  // namespace engine
