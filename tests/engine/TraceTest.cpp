// SPDX-License-Identifier: MIT
// The trace stays valid JSON, line by line, whatever numbers it is given.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Trace.h"
#include "support/Harness.h"

namespace {

TEST(TraceTest, NumbersThatJsonCannotHoldAreWrittenAsNull) {
    test::Harness h;
    engine::TraceLine("numbers").Num("nan", NAN).Num("inf", -INFINITY).Num("plain", 1.5).Vec(
        "position", {NAN, 2.0f, INFINITY});
    auto lines = h.TraceLines();
    ASSERT_FALSE(lines.empty());
    nlohmann::json j = nlohmann::json::parse(lines.back());
    EXPECT_TRUE(j["nan"].is_null());
    EXPECT_TRUE(j["inf"].is_null());
    EXPECT_EQ(j["plain"], 1.5);
    EXPECT_EQ(j["position"].dump(), "[null,2,null]");
}

}  // namespace
