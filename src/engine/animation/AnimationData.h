// SPDX-License-Identifier: MIT
#pragma once
// Controller and clip definitions, read once from data/animators.json and shared by every animator.
//
//   "clips": { "Archer.Walk": { "duration": 0.8, "loop": true,
//                "tracks": { "LegL": { "rotation": [[0, [30, 0, 0]], [0.4, [-30, 0, 0]], ...],
//                                      "position": [[0, [0, 0, 0]], ...] } },
//                "events": [ { "time": 0.3, "operation": "BowEnable" } ] } },
//   "controllers": { "Archer": {
//       "parameters": { "Moving": "bool", "Speed": { "type": "float", "default": 1 } },
//       "states": [ { "name": "Idle", "clip": "Archer.Idle", "speedParameter": "Speed",
//                     "activate": ["Canvas/Build"] }, ... ],       the first state is the entry
//       "transitions": [ { "from": "Idle", "to": "Walk", "when": ["Moving"], "duration": 0.1 },
//                        { "from": "*", "to": "Won", "when": ["State == 2"], "exitTime": 1 } ] } }
//
// Track keys are offsets from the part's rest pose: rotations in degrees (Euler, applied after the
// rest rotation), positions added to the rest position. A part named "." is the animated object.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/data.h"
#include "platform/math.h"

namespace engine {

enum class ParamType { Bool, Int, Float, Trigger };

struct ParamDef {
    std::string name;
    ParamType type = ParamType::Float;
    float defaultValue = 0;  // bools and triggers 0 or 1, ints whole
};

struct RotationKey {
    float time = 0;
    Quaternion value{1, 0, 0, 0};
};
struct PositionKey {
    float time = 0;
    Vector3 value{0};
};
struct TrackDef {
    std::string part;
    std::vector<RotationKey> rotation;
    std::vector<PositionKey> position;
};
struct ClipEventDef {
    float time = 0;
    std::string operation;
};
struct ClipDef {
    std::string name;
    float duration = 1;
    bool loop = true;
    std::vector<TrackDef> tracks;
    std::vector<ClipEventDef> events;  // sorted by time
};

enum class CondOp { IsTrue, IsFalse, Equal, NotEqual, Greater, Less, GreaterEqual, LessEqual };

struct ConditionDef {
    int param = 0;  // index into the controller's parameters
    CondOp op = CondOp::IsTrue;
    float threshold = 0;
};

struct StateDef {
    std::string name;
    const ClipDef* clip = nullptr;  // null: a state that only shows and hides objects
    float speed = 1;
    int speedParam = -1;       // a float parameter that multiplies the speed
    bool speedInverse = false; // multiply by 1 / parameter instead (a period in seconds)
    std::vector<std::string> activate;
};

struct TransitionDef {
    int from = -1;  // -1: from any state except the target itself
    int to = 0;
    std::vector<ConditionDef> conditions;
    std::optional<float> exitTime;  // normalized time the source state must have reached
    float duration = 0;             // cross-fade seconds
};

struct ControllerDef {
    std::string name;
    std::vector<ParamDef> parameters;
    std::vector<StateDef> states;
    std::vector<TransitionDef> transitions;
    std::vector<std::string> parts;     // every part that a clip of this controller poses
    std::vector<std::string> activated; // every object that a state of it shows

    int FindParam(std::string_view name) const;
    int FindState(std::string_view name) const;
};

class AnimationLibrary {
public:
    /// Reads and checks animators.json; a bad file is a DataError naming the field.
    explicit AnimationLibrary(const DataNode& root) { Add(root); }
    AnimationLibrary(const AnimationLibrary&) = delete;  // states point at the library's clips
    AnimationLibrary& operator=(const AnimationLibrary&) = delete;

    /// Adds the clips and controllers of another document of the same form (a name given twice is
    /// a DataError); its controllers may use the clips already known.
    void Add(const DataNode& root);

    const ControllerDef* FindController(std::string_view name) const;
    const ClipDef* FindClip(std::string_view name) const;

private:
    void ReadClips(const DataNode& clips);
    void ReadControllers(const DataNode& controllers);
    ControllerDef ReadController(const DataNode& node, std::string name) const;
    StateDef ReadState(const DataNode& node, const ControllerDef& controller) const;
    TransitionDef ReadTransition(const DataNode& node, const ControllerDef& controller) const;
    std::map<std::string, ClipDef, std::less<>> clips_;
    std::map<std::string, ControllerDef, std::less<>> controllers_;
};

/// Parses one condition text such as "Moving", "!Shooting", "State == 2" or "Speed > 0.5".
ConditionDef ParseCondition(const DataNode& node, const ControllerDef& controller);

}  // namespace engine
