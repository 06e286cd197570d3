// SPDX-License-Identifier: MIT
#pragma once
// The parts of a model that clips pose, with their rest pose, and the sampling of a clip onto them.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/AnimationData.h"
#include "platform/scene.h"

namespace engine {

struct PartPose {
    Vector3 position{0};
    Quaternion rotation{1, 0, 0, 0};
};

class PoseBinding {
public:
    /// Finds each part under `root` ("." is the root itself, a path with '/' is followed from the
    /// root, a bare name is the first descendant of that name) and remembers its rest pose.
    /// Parts the model lacks are skipped. Headless, a part that holds drawn meshes and nothing else,
    /// down to its last descendant, is not posed: only the picture reads where it stands.
    void Bind(Transform* root, const std::vector<std::string>& parts);
    bool bound() const { return bound_; }
    void Invalidate() { bound_ = false; }

    /// Poses the parts from `clip` at `time` (seconds, already wrapped or clamped); parts the clip
    /// does not key return to rest. With `weight` below 1 the pose is blended from `from`.
    void Apply(const ClipDef* clip, float time, const std::vector<PartPose>* from, float weight);
    /// The parts' current local poses, for a cross-fade; for a part left unposed, the pose it
    /// would stand in.
    std::vector<PartPose> Capture() const;

private:
    struct Part {
        std::string name;
        Ref<Transform> transform;
        PartPose rest;
        bool unseen = false;  // headless, and nothing but meshes from here down: not posed
        bool skipped = false;  // an Apply left it unposed since it was bound
    };
    // The last Apply, from which a part left unposed can still be captured.
    struct LastApply {
        const ClipDef* clip = nullptr;
        float time = 0;
        float weight = 1;
        std::vector<PartPose> from;  // empty unless that Apply blended
    };
    PartPose Sample(size_t part, const ClipDef* clip, float time) const;
    PartPose Pose(size_t part, const ClipDef* clip, float time, const std::vector<PartPose>* from, float weight) const;
    void IndexTracks(const ClipDef* clip);
    void FindUnseen();
    void PoseSkipped();
    std::vector<Part> parts_;
    bool bound_ = false;
    bool headless_ = false;
    std::uint64_t unseenAt_ = 0;  // the engine's tree changes when the unseen parts were found
    bool anyUnseen_ = false;
    LastApply last_;
    // Which of the last clip's tracks key each part, in the clip's order: a pose is applied every
    // frame, and a clip rarely changes.
    const ClipDef* indexed_ = nullptr;
    std::vector<std::vector<const TrackDef*>> tracksOf_;
};

/// Clip time within the clip for an unwrapped time since the state began.
float ClipLocalTime(const ClipDef& clip, double unwrapped);

}  // namespace engine
