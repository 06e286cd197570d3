// SPDX-License-Identifier: MIT
#pragma once
// Validated reading of the content files under data/ and of the settings file.
// Every failed expectation throws DataError naming the file, the field path and what is wrong:
//   "levels.json: levels[3].waves[0].count: expected an integer"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

/// `text` fit for one line of an error message: control characters become spaces, and a text too
/// long to read (a huge name quoted from a file) keeps its start and end around " ... ".
std::string OneLine(std::string_view text);

/// A fault in content, settings or the command line; the message is always one readable line.
class DataError : public std::runtime_error {
public:
    explicit DataError(std::string_view what) : std::runtime_error(OneLine(what)) {}
};

class DataNode {
public:
    /// Parses a JSON file; a missing file or a syntax error is a DataError.
    static DataNode LoadFile(const std::filesystem::path& file);
    static DataNode Parse(std::string_view text, std::string fileLabel);

    bool Has(std::string_view key) const;
    DataNode operator[](std::string_view key) const;  // required member
    DataNode operator[](size_t index) const;           // required element
    size_t Size() const;                               // elements of an array
    std::vector<DataNode> Items() const;               // elements of an array (error if not one)
    std::vector<DataNode> Items(size_t most) const;    // the same, with at most `most` elements
    std::vector<std::string> Keys() const;             // members of an object (error if not one)

    bool IsNull() const;
    bool IsArray() const;
    bool IsObject() const;
    bool IsString() const;
    bool IsNumber() const;

    int AsInt() const;
    float AsFloat() const;
    bool AsBool() const;
    std::string AsString() const;
    Vector3 AsVector3() const;  // [x, y, z]
    Vector2 AsVector2() const;  // [x, y]
    Vector4 AsColor() const;    // "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] in 0..1

    // Member shortcuts; the forms with a fallback accept a missing member.
    int Int(std::string_view key) const { return (*this)[key].AsInt(); }
    int Int(std::string_view key, int fallback) const { return Has(key) ? Int(key) : fallback; }
    float Float(std::string_view key) const { return (*this)[key].AsFloat(); }
    float Float(std::string_view key, float fallback) const { return Has(key) ? Float(key) : fallback; }
    bool Bool(std::string_view key) const { return (*this)[key].AsBool(); }
    bool Bool(std::string_view key, bool fallback) const { return Has(key) ? Bool(key) : fallback; }
    std::string String(std::string_view key) const { return (*this)[key].AsString(); }
    std::string String(std::string_view key, std::string fallback) const {
        return Has(key) ? String(key) : fallback;
    }
    Vector3 Vec3(std::string_view key) const { return (*this)[key].AsVector3(); }
    Vector3 Vec3(std::string_view key, Vector3 fallback) const { return Has(key) ? Vec3(key) : fallback; }

    /// Range checks that fail with the field's path.
    int IntIn(std::string_view key, int lo, int hi) const;
    float FloatIn(std::string_view key, float lo, float hi) const;

    [[noreturn]] void Fail(std::string_view what) const;
    /// The field path, "levels[3].waves[0]"; empty at the top. Found when asked (faults only).
    std::string Path() const;
    const std::string& File() const;

    /// The node as compact JSON text (for tools and traces).
    std::string Dump() const;

    struct Doc;

private:
    DataNode(std::shared_ptr<const Doc> doc, const void* node);
    [[noreturn]] void FailAt(const std::string& path, std::string_view what) const;
    std::shared_ptr<const Doc> doc_;
    const void* node_ = nullptr;
};

namespace Content {
/// Loads a file of the content folder (data/), e.g. Content::Load("levels.json").
DataNode Load(std::string_view fileName);
/// The game's settings (data/settings.json, or the file given with --settings).
const DataNode& Settings();
std::filesystem::path Directory();
/// Where saves, the log and analytics live.
std::filesystem::path DataDirectory();
}  // namespace Content
