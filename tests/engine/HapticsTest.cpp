// SPDX-License-Identifier: MIT
// Haptics: the desktop has none; a device that has them plays each kind once per call.
#include <gtest/gtest.h>

#include "platform/haptics.h"
#include "support/Harness.h"
#include "support/RecordingHaptics.h"

namespace {

// Exercises haptics in three settings: a running engine without a device, an engine with a
// recording device installed, and no engine at all. What was played is read back from the device's
// list and from the engine's trace lines.
TEST(HapticsTest, DesktopAnswersNotSupportedAndPlaysNothing) {
    test::Harness h;
    EXPECT_FALSE(Haptics::IsSupported());
    Haptics::Play(HapticType::MediumImpact);
    for (const std::string& line : h.TraceLines()) EXPECT_EQ(line.find("\"haptic\""), std::string::npos) << line;
}

TEST(HapticsTest, SupportedDevicePlaysEachKindAsAsked) {
    test::Harness h;
    test::RecordingHaptics* device = test::InstallRecordingHaptics(h.engine());
    ASSERT_TRUE(Haptics::IsSupported());
    Haptics::Play(HapticType::Selection);
    Haptics::Play(HapticType::MediumImpact);
    EXPECT_EQ(device->played, (std::vector<HapticType>{HapticType::Selection, HapticType::MediumImpact}));
    // Two kinds are played, but a line counts when it holds both the event name and mediumImpact,
    // so Selection adds nothing and the sum is 1.
    int traced = 0;
    for (const std::string& line : h.TraceLines())
        traced += line.find("\"haptic\"") != std::string::npos && line.find("mediumImpact") != std::string::npos;
    EXPECT_EQ(traced, 1);
}

TEST(HapticsTest, NoEngineMeansNoHaptics) {
    EXPECT_FALSE(Haptics::IsSupported());
    Haptics::Play(HapticType::Selection);
}

}  // namespace
