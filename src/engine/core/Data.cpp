// SPDX-License-Identifier: MIT
#include <cfloat>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/JsonRead.h"
#include "platform/data.h"

using json = nlohmann::json;

// Reads JSON strictly through DataNode handles and turns a mismatch into a DataError that names
// the file and the field. LoadFile or Parse builds one shared Doc; a node is that shared pointer
// plus the address of a value inside its tree, so a child keeps the whole document alive. The tree
// is const once nodes share it, which keeps those addresses good. Typed readers check the JSON
// type before converting, and a fault searches the tree for the node's address to work out its
// path. The Content functions apply this to the running engine's folders and settings.
struct DataNode::Doc {
    std::string file;
    json root;
};

namespace {
// These count bytes, not characters. Head, tail and the five bytes of " ... " must stay below the
// longest line together, so that the two kept parts cannot overlap.
constexpr std::size_t kLongestLine = 400;
constexpr std::size_t kKeptHead = 300;
constexpr std::size_t kKeptTail = 60;

// Bytes after the first of a UTF-8 character have the form 10xxxxxx. In "é" (C3 A9), A9 masked
// gives 0x80 and C3 gives 0xC0.
bool IsUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Moves `at` back to the start of the UTF-8 sequence it falls in.
std::size_t CharStart(std::string_view s, std::size_t at) {
    while (at > 0 && at < s.size() && IsUtf8Continuation(s[at])) --at;
    return at;
}

// Parse and the two operator[] store the address of a json value in a node, which is what makes
// this cast valid.
const json& J(const void* p) { return *static_cast<const json*>(p); }

// The field path of `target` at or below `node`, whose own path is `path`: built from the keys
// and indices on the way, as a reader walking down to it names it. False when it is not there.
bool FindPath(const json& node, const void* target, std::string& path) {
    // Compares addresses, not contents: two equal values in different places have different paths.
    if (&node == target) return true;
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            // The root's path is empty, so a first key gets no leading dot. A deeper value grows
            // step by step: "tracks", "tracks[2]", "tracks[2].name".
            std::string child = path.empty() ? it.key() : path + "." + it.key();
            // `path` changes on success alone, so after a failed branch the next sibling still
            // starts from the parent's path.
            if (FindPath(*it, target, child)) return path = std::move(child), true;
        }
    } else if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i) {
            std::string child = path + "[" + std::to_string(i) + "]";
            if (FindPath(node[i], target, child)) return path = std::move(child), true;
        }
    }
    return false;
}

std::string TypeName(const json& j) {
    if (j.is_null()) return "null";
    if (j.is_boolean()) return "a boolean";
    if (j.is_number()) return "a number";
    if (j.is_string()) return "a string";
    if (j.is_array()) return "an array";
    return "an object";
}
}  // namespace

// Shortens first and blanks control characters after, so the result has no line break, whichever
// part of the text was kept.
std::string OneLine(std::string_view text) {
    std::string out;
    if (text.size() > kLongestLine) {
        // Both cuts move back to the start of a character. For 1000 ASCII bytes this keeps 0..299
        // and 940..999, 365 bytes with the dots.
        std::size_t head = CharStart(text, kKeptHead), tail = CharStart(text, text.size() - kKeptTail);
        out.append(text.substr(0, head)).append(" ... ").append(text.substr(tail));
    } else {
        out.assign(text);
    }
    // Without the unsigned cast, bytes from 0x80 up could compare as negative where char is
    // signed, and the letters they belong to would be blanked.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return out;
}

DataNode::DataNode(std::shared_ptr<const Doc> doc, const void* node) : doc_(std::move(doc)), node_(node) {}

DataNode DataNode::LoadFile(const std::filesystem::path& file) {
    std::string fault;
    auto text = engine::ReadInputFile(file, engine::kLargestJsonFile, fault);
    // A file that cannot be read is named by its whole path; faults found later carry just the
    // file name, the label handed to Parse.
    if (!text) throw DataError(file.string() + ": " + fault);
    return Parse(*text, file.filename().string());
}

DataNode DataNode::Parse(std::string_view text, std::string fileLabel) {
    auto doc = std::make_shared<Doc>();
    doc->file = std::move(fileLabel);
    if (auto fault = engine::ParseJson(text, doc->root))
        throw DataError(doc->file + ": " + (fault->path.empty() ? "" : fault->path + ": ") + fault->what);
    // Taken before the move below, which empties `doc`. The Doc itself stays where it is, so the
    // address holds.
    const void* root = &doc->root;
    return DataNode(std::move(doc), root);
}

const std::string& DataNode::File() const { return doc_->file; }

// Readers walk down a document far more often than they fail, so a node's path is only worked
// out for a fault.
std::string DataNode::Path() const {
    std::string path;
    FindPath(doc_->root, node_, path);
    return path;
}

// Throws in every case; the readers rely on this, as the line after their check assumes that the
// check held.
void DataNode::Fail(std::string_view what) const { FailAt(Path(), what); }

// Takes the path as text so that a missing member, which has no node, can be named too. A message
// reads "settings.json: tracks[2].name: missing".
void DataNode::FailAt(const std::string& path, std::string_view what) const {
    throw DataError(doc_->file + ": " + (path.empty() ? std::string("(top)") : path) + ": " + std::string(what));
}

// Asking for an optional member is a statement that this node is an object: "tracks": 5 or an array
// in place of an object is a fault, not a node without members.
bool DataNode::Has(std::string_view key) const {
    const json& j = J(node_);
    if (!j.is_object()) Fail("expected an object, found " + TypeName(j));
    return j.contains(key);
}

DataNode DataNode::operator[](std::string_view key) const {
    const json& j = J(node_);
    if (!j.is_object()) Fail("expected an object, found " + TypeName(j));
    auto it = j.find(key);
    if (it == j.end()) {
        // Worked out from this node, since the absent member has no address to search for.
        std::string path = Path();
        FailAt(path.empty() ? std::string(key) : path + "." + std::string(key), "missing");
    }
    return DataNode(doc_, &*it);
}

DataNode DataNode::operator[](size_t index) const {
    const json& j = J(node_);
    if (!j.is_array()) Fail("expected an array, found " + TypeName(j));
    if (index >= j.size()) FailAt(Path() + "[" + std::to_string(index) + "]", "missing");
    return DataNode(doc_, &j[index]);
}

size_t DataNode::Size() const {
    const json& j = J(node_);
    if (!j.is_array()) Fail("expected an array, found " + TypeName(j));
    return j.size();
}

// Size throws for anything but an array, so an empty result means an empty array.
std::vector<DataNode> DataNode::Items() const {
    std::vector<DataNode> out;
    for (size_t i = 0, n = Size(); i < n; ++i) out.push_back((*this)[i]);
    return out;
}

// The count is checked before any node is made; exactly `most` entries still pass.
std::vector<DataNode> DataNode::Items(size_t most) const {
    if (size_t n = Size(); n > most)
        Fail("at most " + std::to_string(most) + " entries, has " + std::to_string(n));
    return Items();
}

// The keys come sorted, not in the file's order, because nlohmann::json keeps an object's members
// in a std::map.
std::vector<std::string> DataNode::Keys() const {
    const json& j = J(node_);
    if (!j.is_object()) Fail("expected an object, found " + TypeName(j));
    std::vector<std::string> out;
    for (auto it = j.begin(); it != j.end(); ++it) out.push_back(it.key());
    return out;
}

bool DataNode::IsNull() const { return J(node_).is_null(); }
bool DataNode::IsArray() const { return J(node_).is_array(); }
bool DataNode::IsObject() const { return J(node_).is_object(); }
bool DataNode::IsString() const { return J(node_).is_string(); }
bool DataNode::IsNumber() const { return J(node_).is_number(); }

int DataNode::AsInt() const {
    const json& j = J(node_);
    // A number written with a fraction or exponent, such as 5.0, is stored as floating point and
    // refused here.
    if (!j.is_number_integer()) Fail("expected an integer, found " + TypeName(j));
    // Must come before the signed read: 18446744073709551615 would turn into -1 there and pass the
    // range test.
    if (j.is_number_unsigned() && j.get<std::uint64_t>() > INT32_MAX) Fail("integer out of range");
    auto v = j.get<std::int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) Fail("integer out of range");
    return static_cast<int>(v);
}

float DataNode::AsFloat() const {
    const json& j = J(node_);
    if (!j.is_number()) Fail("expected a number, found " + TypeName(j));
    double v = j.get<double>();
    // Tested as a double, because 1e39 is finite there but beyond what a float can hold.
    if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) Fail("number out of range");
    return static_cast<float>(v);
}

bool DataNode::AsBool() const {
    const json& j = J(node_);
    if (!j.is_boolean()) Fail("expected true or false, found " + TypeName(j));
    return j.get<bool>();
}

std::string DataNode::AsString() const {
    const json& j = J(node_);
    if (!j.is_string()) Fail("expected a string, found " + TypeName(j));
    return j.get<std::string>();
}

Vector3 DataNode::AsVector3() const {
    const json& j = J(node_);
    // The length must match exactly. The entries are read through operator[], so a wrong one is
    // reported with its own index, such as "position[1]".
    if (!j.is_array() || j.size() != 3) Fail("expected [x, y, z]");
    return {(*this)[0].AsFloat(), (*this)[1].AsFloat(), (*this)[2].AsFloat()};
}

Vector2 DataNode::AsVector2() const {
    const json& j = J(node_);
    if (!j.is_array() || j.size() != 2) Fail("expected [x, y]");
    return {(*this)[0].AsFloat(), (*this)[1].AsFloat()};
}

Vector4 DataNode::AsColor() const {
    const json& j = J(node_);
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // With the length and every digit checked here, std::stoi below has two valid hex digits
        // to read each time and cannot throw.
        bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                   s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!hex) Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        // Maps 00..ff to 0..1: "ff" gives 1 and "80" gives 128 / 255, about 0.502.
        auto byte = [&](size_t at) { return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
        return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
    }
    // Entries of an array are taken as they stand, neither divided by 255 nor held to 0..1.
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) Fail("expected a colour");
    Vector4 c{1.0f};
    for (size_t i = 0; i < j.size(); ++i) c[static_cast<int>(i)] = (*this)[i].AsFloat();
    return c;
}

// Both bounds are allowed values. The fault is raised on the member's own node, so the message
// names the key and not its parent.
int DataNode::IntIn(std::string_view key, int lo, int hi) const {
    int v = Int(key);
    if (v < lo || v > hi)
        (*this)[key].Fail("must be in " + std::to_string(lo) + ".." + std::to_string(hi) + ", is " + std::to_string(v));
    return v;
}

float DataNode::FloatIn(std::string_view key, float lo, float hi) const {
    float v = Float(key);
    // Written as a negation so that a NaN, for which both comparisons are false, counts as out of
    // range.
    if (!(v >= lo && v <= hi)) {
        std::ostringstream msg;
        // Keeps the decimal point and leaves out digit grouping, whatever the global locale: 0.5
        // never prints as "0,5".
        msg.imbue(std::locale::classic());
        msg << "must be in " << lo << ".." << hi << ", is " << v;
        (*this)[key].Fail(msg.str());
    }
    return v;
}

std::string DataNode::Dump() const { return J(node_).dump(); }

namespace Content {
// Reads and parses the file anew on each call; a caller that needs it often should keep the node.
DataNode Load(std::string_view fileName) {
    return DataNode::LoadFile(engine::Engine::Current().contentDir() / std::string(fileName));
}
// Needs a running engine, as Engine::Current asserts. The reference is to the engine's own node
// and ends with the engine; a copied DataNode keeps the document alive.
const DataNode& Settings() { return engine::Engine::Current().settings(); }
std::filesystem::path Directory() { return engine::Engine::Current().contentDir(); }
std::filesystem::path DataDirectory() { return engine::Engine::Current().dataDir(); }
}  // namespace Content
