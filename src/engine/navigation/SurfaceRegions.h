// SPDX-License-Identifier: MIT
#pragma once
// The connected regions of a walkable surface: which polygons a path search can reach from which.
// Mapped once per build, so that the status of a path to a target costs a look-up instead of a
// search. A region counts the polygons a search may cross (those the filter lets through).

#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

namespace engine {

class SurfaceRegions {
public:
    static constexpr int kNone = -1;

    /// Labels every polygon of `mesh` that `filter` lets through with its region.
    void Map(const dtNavMesh& mesh, const dtQueryFilter& filter);
    void Clear();
    /// The polygon's region; kNone for a polygon the filter keeps out or an unknown one.
    int RegionOf(dtPolyRef ref) const;
    /// Polygons in the region.
    int SizeOf(int region) const { return sizes_[static_cast<size_t>(region)]; }
    int regions() const { return static_cast<int>(sizes_.size()); }

private:
    size_t IndexOf(dtPolyRef ref) const;
    void Fill(const dtNavMesh& mesh, const dtQueryFilter& filter, dtPolyRef seed, int region);

    const dtNavMesh* mesh_ = nullptr;
    int maxPolys_ = 0;
    std::vector<int> labels_;  // by tile index × polygons a tile can hold + polygon index
    std::vector<int> sizes_;
};

}  // namespace engine
