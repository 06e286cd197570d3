// SPDX-License-Identifier: MIT
#include "engine/core/JsonRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using json = nlohmann::json;

// Builds the document while knowing the path of the value being read, so that a fault the parser
// finds (a number beyond the range of a double, 1e400) or a limit it breaks names its field.
class Builder final : public nlohmann::json_sax<json> {
public:
    explicit Builder(json& root) : root_(root) {}

    // A false return from a callback stops the parse. Put gives null only when the array being
    // filled has no room, so a scalar is refused by the same count as a nested list or object.
    bool null() override { return Put(nullptr) != nullptr; }
    bool boolean(bool v) override { return Put(v) != nullptr; }
    bool number_integer(number_integer_t v) override { return Put(v) != nullptr; }
    bool number_unsigned(number_unsigned_t v) override { return Put(v) != nullptr; }
    bool number_float(number_float_t v, const string_t&) override { return Put(v) != nullptr; }
    bool string(string_t& v) override {
        if (v.size() > kLongestJsonText) return Refuse("a text of " + std::to_string(v.size()) + " bytes (at most " +
                                                       std::to_string(kLongestJsonText) + ")");
        return Put(std::move(v)) != nullptr;
    }
    bool binary(binary_t&) override { return false; }
    // The size argument goes unused, as JSON text does not announce its lengths; entries are
    // counted as they arrive.
    bool start_object(std::size_t) override { return Open(json::object()); }
    bool key(string_t& k) override {
        Frame& top = frames_.back();
        // Stored before the checks below, so that the path of a refusal ends in this very key; an
        // overlong one is cut to 40 bytes to keep the message short.
        top.key = k.size() > kLongestJsonText ? k.substr(0, 40) + "..." : k;
        if (k.size() > kLongestJsonText) return Refuse("a key of " + std::to_string(k.size()) + " bytes");
        // One search finds both whether the key was given and where its value goes.
        auto& members = top.node->get_ref<json::object_t&>();
        auto at = members.lower_bound(k);
        if (at != members.end() && at->first == k) return Refuse("given twice");
        if (members.size() >= kMostJsonEntries) return Refuse(TooMany());
        // The null holds the place until Put overwrites it. Later insertions leave the pointer
        // valid, as the members are map nodes that do not move.
        top.value = &members.emplace_hint(at, k, nullptr)->second;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(json::array()); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t byte, const std::string&, const nlohmann::detail::exception& e) override {
        // A fault already recorded stands, since it says more than a general parse error. Id 406
        // is the library's number overflow.
        if (fault_.what.empty())
            Refuse(e.id == 406 ? "number out of range" : "not valid JSON (byte " + std::to_string(byte) + ")");
        return false;
    }

    const JsonFault& fault() const { return fault_; }

private:
    // One open array or object. The node pointer into a parent array stays good because the parent
    // gains no element until this child closes.
    struct Frame {
        json* node;
        std::string key;
        json* value = nullptr;  // an object's: where the value of the key just read goes
    };

    // Where the parser stands, as a field path; an open child is already its array's last element.
    std::string Path() const {
        // With the third element of levels open and its waves list still empty, the sizes are 3
        // and 0: the open child gives 3 - 1 = 2, the empty list 0, hence "levels[2].waves[0]".
        std::string path;
        for (std::size_t i = 0; i < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            bool childOpen = i + 1 < frames_.size();
            if (f.node->is_array()) path += "[" + std::to_string(f.node->size() - (childOpen ? 1 : 0)) + "]";
            else path += (path.empty() ? "" : ".") + f.key;
        }
        return path;
    }
    std::string TooMany() const { return "more than " + std::to_string(kMostJsonEntries) + " entries"; }
    bool Refuse(std::string what) {
        fault_ = {Path(), std::move(what)};
        return false;
    }
    json* Put(json value) {
        if (frames_.empty()) return &(root_ = std::move(value));
        Frame& top = frames_.back();
        if (top.node->is_array()) {
            // Tested before the push: element 10,000 is accepted and the next refused, with index
            // [10000] in its path.
            if (top.node->size() >= kMostJsonEntries) {
                Refuse(TooMany());
                return nullptr;
            }
            top.node->push_back(std::move(value));
            return &top.node->back();
        }
        // In an object, key() has set the slot first; clearing it here means each key takes one
        // value.
        return &(*std::exchange(top.value, nullptr) = std::move(value));
    }
    // Depth is tested before anything is stored, so 32 containers may be open at once and a 33rd
    // is refused.
    bool Open(json value) {
        if (frames_.size() >= kDeepestJson)
            return Refuse("nested deeper than " + std::to_string(kDeepestJson) + " levels");
        json* node = Put(std::move(value));
        if (!node) return false;
        frames_.push_back({node, {}});
        return true;
    }
    bool Close() {
        // The container was filled in place inside its parent, so nothing is left to copy.
        frames_.pop_back();
        return true;
    }

    json& root_;
    std::vector<Frame> frames_;
    JsonFault fault_;
};

std::string Megabytes(std::uintmax_t bytes) {
    return std::to_string(bytes >> 20) + " MB";
}

}  // namespace

std::optional<JsonFault> ParseJson(std::string_view text, json& out) {
    Builder builder(out);
    if (json::sax_parse(text, &builder)) return std::nullopt;
    // The builder writes straight into the caller's value, so a failed parse would otherwise leave
    // half a document there.
    out = nullptr;
    return builder.fault();
}

std::optional<std::string> ReadInputFile(const std::filesystem::path& file, std::uintmax_t largest,
                                         std::string& fault) {
    // Non-blocking, so that opening a FIFO with no writer returns at once.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        fault = std::string("cannot be read: ") + std::strerror(errno);
        return std::nullopt;
    }
    // The checks use the open descriptor, not the path, so they concern the same file that is then
    // read.
    struct stat st {};
    std::optional<std::string> text;
    if (::fstat(fd, &st) != 0) fault = std::string("cannot be read: ") + std::strerror(errno);
    else if (!S_ISREG(st.st_mode)) fault = "not a regular file";
    else if (static_cast<std::uintmax_t>(st.st_size) > largest)
        fault = "larger than " + Megabytes(largest) + " (" + std::to_string(st.st_size) + " bytes)";
    else text.emplace();
    char buffer[1 << 16];
    // The text is both result and loop condition: a failed check skips the loop, a fault inside
    // resets it, and either way the descriptor is closed. An empty file yields an empty string,
    // not an empty optional.
    while (text) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fault = std::string("cannot be read: ") + std::strerror(errno), text.reset();
        else if (text->size() + static_cast<std::size_t>(n) > largest)
            fault = "larger than " + Megabytes(largest), text.reset();  // it grew while read
        else text->append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

std::string BriefJson(const json& value) {
    constexpr std::size_t kShown = 60;
    // Invalid UTF-8 is replaced, where the default handler would throw while an error is being
    // reported.
    std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    // A text of 100 letters dumps to 102 bytes with its quotes and comes out as 60 bytes plus the
    // dots.
    if (text.size() > kShown) text = text.substr(0, kShown) + "...";
    return text;
}

}  // namespace engine
