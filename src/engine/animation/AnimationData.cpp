// SPDX-License-Identifier: MIT
#include "engine/animation/AnimationData.h"

#include <algorithm>
#include <sstream>

namespace engine {
namespace {

// Turns animation data into checked definitions in which names have become indices and pointers.
// The order of reading carries the design: clips come before controllers, and within a controller
// parameters come before states and states before transitions, because each step resolves names
// against what has been read already. Bad input ends in Fail on the node at fault, so the message
// can name the field.
ParamDef ReadParam(const DataNode& node, std::string name) {
    ParamDef p{std::move(name)};
    // Accepts the short form, "Moving": "bool", as well as an object with a "type" member; only
    // the object can carry a default.
    std::string type = node.IsString() ? node.AsString() : node.String("type");
    if (type == "bool") p.type = ParamType::Bool;
    else if (type == "int") p.type = ParamType::Int;
    else if (type == "float") p.type = ParamType::Float;
    else if (type == "trigger") p.type = ParamType::Trigger;
    else (node.IsString() ? node : node["type"]).Fail("expected \"bool\", \"int\", \"float\" or \"trigger\"");
    if (!node.IsObject() || !node.Has("default")) return p;
    DataNode d = node["default"];
    // Every kind of value is kept in one float, so true becomes 1 and false 0.
    if (p.type == ParamType::Bool || p.type == ParamType::Trigger) p.defaultValue = d.AsBool() ? 1.0f : 0.0f;
    else if (p.type == ParamType::Int) p.defaultValue = static_cast<float>(d.AsInt());
    else p.defaultValue = d.AsFloat();
    return p;
}

// Reads [time, [x, y, z]] pairs; `convert` makes the stored value, a quaternion for rotations and
// the vector itself for positions. Times may repeat but not go back: 0, 0.4, 0.4 passes, while 0,
// 0.4, 0.3 fails.
template <class Key, class Convert>
std::vector<Key> ReadKeys(const DataNode& keys, float duration, Convert convert) {
    std::vector<Key> out;
    for (const DataNode& k : keys.Items()) {
        if (k.Size() != 2) k.Fail("expected [time, [x, y, z]]");
        float t = k[0].AsFloat();
        if (t < 0 || t > duration) k[0].Fail("key time outside the clip");
        if (!out.empty() && t < out.back().time) k[0].Fail("key times must not decrease");
        out.push_back({t, convert(k[1].AsVector3())});
    }
    // A key list that is present is thus never empty; an empty vector in a track means that the
    // list was left out.
    if (out.empty()) keys.Fail("expected at least one key");
    return out;
}

ClipDef ReadClip(const DataNode& node, std::string name) {
    ClipDef c{std::move(name)};
    c.duration = node.Float("duration");
    // Written as a negation so that NaN is refused too, which `duration <= 0` would let through.
    if (!(c.duration > 0)) node["duration"].Fail("must be above 0");
    c.loop = node.Bool("loop", true);
    if (node.Has("tracks")) {
        DataNode tracks = node["tracks"];
        for (const std::string& part : tracks.Keys()) {
            DataNode t = tracks[part];
            TrackDef track{part};
            if (t.Has("rotation"))
                track.rotation = ReadKeys<RotationKey>(t["rotation"], c.duration, [](Vector3 e) { return Math::Euler(e); });
            if (t.Has("position"))
                track.position = ReadKeys<PositionKey>(t["position"], c.duration, [](Vector3 p) { return p; });
            c.tracks.push_back(std::move(track));
        }
    }
    if (node.Has("events")) {
        for (const DataNode& e : node["events"].Items()) {
            float t = e.Float("time");
            // Both ends count as inside, so an event exactly at the clip's duration is accepted.
            if (t < 0 || t > c.duration) e["time"].Fail("event time outside the clip");
            c.events.push_back({t, e.String("operation")});
        }
        // The file may list events in any order. A stable sort keeps events of the same time in
        // the order in which they were written.
        std::stable_sort(c.events.begin(), c.events.end(), [](auto& a, auto& b) { return a.time < b.time; });
    }
    return c;
}

// Keeps the order of first appearance.
void AddUnique(std::vector<std::string>& list, const std::string& item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

}  // namespace

// Gives -1 for an unknown name; callers must test for it before using the result as an index.
int ControllerDef::FindParam(std::string_view n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

int ControllerDef::FindState(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

// Splits the text at white space: "State == 2" gives a name, an operator and a threshold, and
// "!Shooting" gives IsFalse on Shooting. The spaces matter, as "State==2" is taken for one long
// parameter name and refused.
ConditionDef ParseCondition(const DataNode& node, const ControllerDef& controller) {
    std::istringstream in(node.AsString());
    // The classic locale reads "0.5" with a point whatever the global locale is.
    in.imbue(std::locale::classic());
    std::string name, op;
    in >> name >> op;
    ConditionDef c;
    bool negated = !name.empty() && name[0] == '!';
    if (negated) name.erase(0, 1);
    c.param = controller.FindParam(name);
    if (c.param < 0) node.Fail("no parameter \"" + name + "\" in controller " + controller.name);
    ParamType type = controller.parameters[static_cast<size_t>(c.param)].type;
    bool flag = type == ParamType::Bool || type == ParamType::Trigger;
    if (op.empty()) {
        // Flags stand alone and numbers need a comparison, so the parameter's type decides which
        // form is legal.
        if (!flag) node.Fail("a number parameter needs a comparison, e.g. \"" + name + " == 1\"");
        if (negated && type == ParamType::Trigger) node.Fail("a trigger cannot be negated");
        c.op = negated ? CondOp::IsFalse : CondOp::IsTrue;
        return c;
    }
    static const std::pair<const char*, CondOp> ops[] = {
        {"==", CondOp::Equal}, {"!=", CondOp::NotEqual}, {">", CondOp::Greater},
        {"<", CondOp::Less}, {">=", CondOp::GreaterEqual}, {"<=", CondOp::LessEqual}};
    auto it = std::find_if(std::begin(ops), std::end(ops), [&](auto& o) { return op == o.first; });
    // The threshold is read inside this test, after the operator has been found. The last part
    // demands the end of the text, so "State == 2 x" fails.
    if (flag || negated || it == std::end(ops) || !(in >> c.threshold) || !(in >> std::ws).eof())
        node.Fail("expected \"name\", \"!name\" or \"name <op> number\" with op one of == != > < >= <=");
    c.op = it->second;
    return c;
}

void AnimationLibrary::Add(const DataNode& root) {
    // Clips go first so that controllers of the same document can point at them.
    if (root.Has("clips")) ReadClips(root["clips"]);
    if (root.Has("controllers")) ReadControllers(root["controllers"]);
}

void AnimationLibrary::ReadClips(const DataNode& clips) {
    for (const std::string& name : clips.Keys()) {
        // Also catches a name taken by an earlier document, since all of them share one map.
        if (clips_.contains(name)) clips[name].Fail("a clip of this name exists already");
        // States keep raw pointers to these clips. Map nodes do not move on insertion, so the
        // pointers outlast later calls of Add; a container that relocates its elements would break
        // them.
        clips_.emplace(name, ReadClip(clips[name], name));
    }
}

void AnimationLibrary::ReadControllers(const DataNode& controllers) {
    for (const std::string& name : controllers.Keys()) {
        if (controllers_.contains(name)) controllers[name].Fail("a controller of this name exists already");
        controllers_.emplace(name, ReadController(controllers[name], name));
    }
}

ControllerDef AnimationLibrary::ReadController(const DataNode& node, std::string name) const {
    ControllerDef c{std::move(name)};
    if (node.Has("parameters")) {
        DataNode params = node["parameters"];
        for (const std::string& p : params.Keys()) c.parameters.push_back(ReadParam(params[p], p));
    }
    DataNode states = node["states"];
    if (states.Size() == 0) states.Fail("expected at least one state");
    for (const DataNode& s : states.Items()) {
        if (c.FindState(s.String("name")) >= 0) s["name"].Fail("a state of this name exists already");
        c.states.push_back(ReadState(s, c));
    }
    // Read after all the states, so a transition can lead to a state listed further down.
    if (node.Has("transitions"))
        for (const DataNode& t : node["transitions"].Items()) c.transitions.push_back(ReadTransition(t, c));
    // Merges what the states touch, each name once: clips posing Body, LegL and then LegL, LegR
    // give Body, LegL, LegR.
    for (const StateDef& s : c.states) {
        if (s.clip)
            for (const TrackDef& t : s.clip->tracks) AddUnique(c.parts, t.part);
        for (const std::string& a : s.activate) AddUnique(c.activated, a);
    }
    return c;
}

StateDef AnimationLibrary::ReadState(const DataNode& node, const ControllerDef& controller) const {
    StateDef s{node.String("name")};
    if (node.Has("clip")) {
        s.clip = FindClip(node.String("clip"));
        if (!s.clip) node["clip"].Fail("no clip of this name");
    }
    s.speed = node.Float("speed", 1.0f);
    if (node.Has("speedParameter")) {
        s.speedParam = controller.FindParam(node.String("speedParameter"));
        // The test for -1 must come first, because the index is used right after it.
        if (s.speedParam < 0 || controller.parameters[static_cast<size_t>(s.speedParam)].type != ParamType::Float)
            node["speedParameter"].Fail("expected a float parameter of this controller");
    }
    s.speedInverse = node.Bool("speedInverse", false);
    if (node.Has("activate"))
        for (const DataNode& a : node["activate"].Items()) s.activate.push_back(a.AsString());
    return s;
}

TransitionDef AnimationLibrary::ReadTransition(const DataNode& node, const ControllerDef& controller) const {
    TransitionDef t;
    std::string from = node.String("from");
    // "*" leaves `from` at -1, the same value that a failed lookup gives, so the check for an
    // unknown name belongs inside this branch.
    if (from != "*") {
        t.from = controller.FindState(from);
        if (t.from < 0) node["from"].Fail("no state of this name (or \"*\" for any state)");
    }
    t.to = controller.FindState(node.String("to"));
    if (t.to < 0) node["to"].Fail("no state of this name");
    if (node.Has("when"))
        for (const DataNode& w : node["when"].Items()) t.conditions.push_back(ParseCondition(w, controller));
    if (node.Has("exitTime")) t.exitTime = node.FloatIn("exitTime", 0.0f, 1000.0f);
    if (node.Has("duration")) t.duration = node.FloatIn("duration", 0.0f, 10.0f);
    // Tests whether an exit time was given, not its value, so an exit time of 0 is enough.
    if (t.conditions.empty() && !t.exitTime) node.Fail("a transition needs \"when\" conditions or an \"exitTime\"");
    return t;
}

const ControllerDef* AnimationLibrary::FindController(std::string_view name) const {
    // The map's transparent comparison looks up a string_view without building a string.
    auto it = controllers_.find(name);
    return it == controllers_.end() ? nullptr : &it->second;
}

const ClipDef* AnimationLibrary::FindClip(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

}  // namespace engine
