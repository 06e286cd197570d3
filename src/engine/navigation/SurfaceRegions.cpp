// SPDX-License-Identifier: MIT
#include "engine/navigation/SurfaceRegions.h"

namespace engine {
namespace {

// Detour's own test, which its library keeps inline and out of reach.
bool Passes(const dtQueryFilter& filter, const dtPoly* poly) {
    // A polygon passes when it has at least one of the filter's include flags and none of its
    // exclude flags, so a polygon with no flags at all never passes.
    return (poly->flags & filter.getIncludeFlags()) != 0 && (poly->flags & filter.getExcludeFlags()) == 0;
}

}  // namespace

void SurfaceRegions::Clear() {
    // A null mesh_ is what marks the map as empty: RegionOf tests it before anything else, so the
    // old maxPolys_ can stay.
    mesh_ = nullptr;
    labels_.clear();
    sizes_.clear();
}

// Gives each polygon its own slot in labels_: with maxPolys_ at 256, polygon 5 of tile 2 lands at
// 2 × 256 + 5 = 517. It needs mesh_ and maxPolys_ to be set, and it ignores the salt, so callers
// must know that the reference is current.
size_t SurfaceRegions::IndexOf(dtPolyRef ref) const {
    unsigned int salt = 0, tile = 0, poly = 0;
    mesh_->decodePolyId(ref, salt, tile, poly);
    return static_cast<size_t>(tile) * static_cast<size_t>(maxPolys_) + poly;
}

int SurfaceRegions::RegionOf(dtPolyRef ref) const {
    // The validity check compares the salt as well, so a reference to a tile that has since been
    // replaced gives kNone instead of the label of whatever now sits in its slot.
    if (!mesh_ || !mesh_->isValidPolyRef(ref)) return kNone;
    size_t i = IndexOf(ref);
    return i < labels_.size() ? labels_[i] : kNone;
}

void SurfaceRegions::Map(const dtNavMesh& mesh, const dtQueryFilter& filter) {
    Clear();
    // Only the address is kept, so the mesh must outlive this map or be dropped from it with
    // Clear.
    mesh_ = &mesh;
    maxPolys_ = mesh.getParams()->maxPolys;
    labels_.assign(static_cast<size_t>(mesh.getMaxTiles()) * static_cast<size_t>(maxPolys_), kNone);
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (!tile->header) continue;
        dtPolyRef base = mesh.getPolyRefBase(tile);
        for (int p = 0; p < tile->header->polyCount; ++p) {
            dtPolyRef ref = base | static_cast<dtPolyRef>(p);
            // A polygon that already has a label was reached by an earlier Fill; only one still
            // without a label starts a new region.
            if (labels_[IndexOf(ref)] != kNone || !Passes(filter, &tile->polys[p])) continue;
            sizes_.push_back(0);
            Fill(mesh, filter, ref, regions() - 1);
        }
    }
}

// Along the same links, through the same filter, as Detour's path search.
void SurfaceRegions::Fill(const dtNavMesh& mesh, const dtQueryFilter& filter, dtPolyRef seed, int region) {
    std::vector<dtPolyRef> open{seed};
    // Labels are set when a polygon is put on the open list, not when it is taken off. A polygon
    // with several labelled neighbours is therefore queued once and counted once in sizes_.
    labels_[IndexOf(seed)] = region;
    while (!open.empty()) {
        dtPolyRef ref = open.back();
        open.pop_back();
        ++sizes_[static_cast<size_t>(region)];
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        mesh.getTileAndPolyByRefUnsafe(ref, &tile, &poly);
        for (unsigned int l = poly->firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
            dtPolyRef next = tile->links[l].ref;
            if (!next || labels_[IndexOf(next)] != kNone) continue;
            const dtMeshTile* nextTile = nullptr;
            const dtPoly* nextPoly = nullptr;
            mesh.getTileAndPolyByRefUnsafe(next, &nextTile, &nextPoly);
            if (!Passes(filter, nextPoly)) continue;
            labels_[IndexOf(next)] = region;
            open.push_back(next);
        }
    }
}

}  // namespace engine
