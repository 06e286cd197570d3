// SPDX-License-Identifier: MIT
// A fault in a content file names the field the reader had walked down to, however it got there.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/data.h"

namespace {

// Checks that a fault met while reading JSON is reported with the file's name, the full path to
// the field and what is wrong with it. One small document, with nested arrays and an empty key,
// serves a table of reads that each go wrong in their own way. A helper parses the text, runs the
// read and returns the message of the error thrown, and that is compared whole with the expected
// text.
constexpr const char* kDoc = R"({
  "levels": [
    {"waves": [{"count": "x"}], "name": "first"},
    {"": {"a": [[1, 2], [3, {"b": true}]]}}
  ],
  "name": 5
})";

// One faulty read: the label is printed if the check fails, and the message is the whole error
// text expected.
struct Read {
    const char* label;
    std::function<void(const DataNode&)> read;
    const char* message;
};

// Parsing happens inside the try as well, so a fault in the text itself would also come back as a
// message. A read that throws nothing gives "accepted", which matches no expected message.
std::string FaultOf(const char* text, const std::function<void(const DataNode&)>& read) {
    try {
        read(DataNode::Parse(text, "t.json"));
    } catch (const DataError& e) {
        return e.what();
    }
    return "accepted";
}

TEST(DataNodeTest, AFaultNamesTheFileTheFieldAndWhatIsWrong) {
    // An empty key adds nothing to the path but its dot, so the member a below it shows as
    // levels[1]..a.
    const Read cases[] = {
        {"a member of an element", [](const DataNode& d) { d["levels"][0]["waves"][0].Int("count"); },
         "t.json: levels[0].waves[0].count: expected an integer, found a string"},
        {"an element past the end", [](const DataNode& d) { d["levels"][0]["waves"][1]; },
         "t.json: levels[0].waves[1]: missing"},
        {"a member missing below the top", [](const DataNode& d) { d["levels"][0].Float("speed"); },
         "t.json: levels[0].speed: missing"},
        {"a member missing at the top", [](const DataNode& d) { d["nope"]; }, "t.json: nope: missing"},
        {"the top itself", [](const DataNode& d) { d.AsInt(); },
         "t.json: (top): expected an integer, found an object"},
        {"a member of the top", [](const DataNode& d) { d.String("name"); },
         "t.json: name: expected a string, found a number"},
        {"an empty key, arrays in arrays",
         [](const DataNode& d) { d["levels"][1][""]["a"][1][1].Int("b"); },
         "t.json: levels[1]..a[1][1].b: expected an integer, found a boolean"},
        {"a vector of the wrong size", [](const DataNode& d) { d["levels"][1][""]["a"][0].AsVector3(); },
         "t.json: levels[1]..a[0]: expected [x, y, z]"},
        {"too many entries", [](const DataNode& d) { d["levels"].Items(1); },
         "t.json: levels: at most 1 entries, has 2"},
        {"a node kept after its parent went", [](const DataNode& d) {
             // The nodes for levels and its element are temporaries, gone at the end of this line.
             // The kept node must still be able to name its whole path and read its data.
             DataNode wave = d["levels"][0]["waves"][0];
             wave.Int("count");
         },
         "t.json: levels[0].waves[0].count: expected an integer, found a string"},
        {"an object read as an array", [](const DataNode& d) { d["levels"][0][0]; },
         "t.json: levels[0]: expected an array, found an object"},
        {"an array asked for a member", [](const DataNode& d) { d["levels"][1][""]["a"][0].Has("k"); },
         "t.json: levels[1]..a[0]: expected an object, found an array"},
        {"a value out of its range", [](const DataNode& d) { d.IntIn("name", 6, 9); },
         "t.json: name: must be in 6..9, is 5"},
    };
    for (const Read& c : cases) EXPECT_EQ(FaultOf(kDoc, c.read), c.message) << c.label;
}

TEST(DataNodeTest, ATopLevelArrayNamesItsElementsByIndex) {
    // A path that starts with an index has no dot before it.
    EXPECT_EQ(FaultOf("[1, [2, \"x\"]]", [](const DataNode& d) { d[1][1].AsInt(); }),
              "t.json: [1][1]: expected an integer, found a string");
    EXPECT_EQ(FaultOf("[1, [2, \"x\"]]", [](const DataNode& d) { d[5]; }), "t.json: [5]: missing");
    // Path() gives the place alone, without the file name, and works on a node that has no fault.
    EXPECT_EQ(DataNode::Parse("[1, {\"k\": [0]}]", "t.json")[1]["k"][0].Path(), "[1].k[0]");
}

}  // namespace
