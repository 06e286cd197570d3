// SPDX-License-Identifier: MIT
// Timed routines: first step inline, waits, ownership and cancellation.
#include <gtest/gtest.h>

#include "platform/data.h"
#include "support/Harness.h"

namespace {

// Counts its living instances, which shows when the locals of a suspended routine are freed.
// Copies are counted too, so every destructor call is matched. The counter is shared by all tests,
// so each must bring it back to zero.
struct Witness {
    static inline int alive = 0;
    Witness() { ++alive; }
    Witness(const Witness&) { ++alive; }
    ~Witness() { --alive; }
};

class Runner : public Component {
public:
    std::vector<std::string> log;

    // Goes through each kind of wait once and logs the frame number after it, so a test can tell
    // exactly when each one resumed.
    Routine Waits() {
        log.push_back("begin@" + std::to_string(Time::frameCount()));
        co_await WaitForSeconds(1.0f);
        log.push_back("1s@" + std::to_string(Time::frameCount()));
        co_await WaitForNextFrame{};
        log.push_back("next@" + std::to_string(Time::frameCount()));
        co_await WaitUntil{[this] { return flag; }};
        log.push_back("until@" + std::to_string(Time::frameCount()));
    }
    Routine HoldsWitness() {
        Witness w;
        log.push_back("holding");
        // Far longer than the tests that cancel this routine let it live, so w is freed by
        // dropping the routine and not by reaching its end.
        co_await WaitForSeconds(100.0f);
        log.push_back("never");
    }
    Routine DeactivatesSelf() {
        log.push_back("before");
        // The routine is switched off while it is running. Its body cannot be torn down under it,
        // so it carries on to the next co_await and ends there.
        gameObject()->SetActive(false);
        log.push_back("after");
        co_await WaitForNextFrame{};
        log.push_back("resumed");
    }
    // Logs before each wait, so the first entry appears inside the start call. With a count of 3
    // the entries take that call and two frames, and the routine finishes in the third.
    Routine Ticks(std::string name, int count) {
        for (int i = 0; i < count; ++i) {
            log.push_back(name + std::to_string(i));
            co_await WaitForNextFrame{};
        }
    }
    // With atOnce the throw happens inside StartRoutine; otherwise it happens when the routine is
    // resumed in the next frame. Both paths must free w.
    Routine Fails(bool atOnce) {
        Witness w;
        log.push_back("fails");
        if (!atOnce) co_await WaitForNextFrame{};
        throw DataError("no model named \"dragon\"");
    }
    bool flag = false;
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.LoadScene([this] { runner = GameObject::Create("runner")->AddComponent<Runner>(); });
        // This step brings the frame count to 1, the number the first log entries are checked
        // against.
        h.Step();
    }
    test::Harness h{{.installSystems = false}};
    Runner* runner = nullptr;
};

TEST_F(RoutineTest, FirstStepRunsInsideTheStartCallThenWaitsResumeOnTime) {
    runner->StartRoutine(runner->Waits());
    ASSERT_EQ(runner->log, (std::vector<std::string>{"begin@1"}));
    h.StepSeconds(1.0f);  // frames 2..31: game time reaches 1.0 in frame 31
    EXPECT_EQ(runner->log.back(), "1s@31");
    h.Step();
    EXPECT_EQ(runner->log.back(), "next@32");
    // Frames 33 to 35 pass with the flag still false, so nothing is logged. The flag is then seen
    // in frame 36.
    h.Step(3);
    EXPECT_EQ(runner->log.size(), 3u);
    runner->flag = true;
    h.Step();
    EXPECT_EQ(runner->log.back(), "until@36");
    EXPECT_EQ(h.engine().routines().LiveCount(), 0u);
}

// A failing step is one log line: the routine is dropped, its locals freed, the frame goes on.
TEST_F(RoutineTest, AFailingRoutineIsDroppedWithOneLineAndTheOthersGoOn) {
    runner->StartRoutine(runner->Ticks("t", 4));
    runner->StartRoutine(runner->Fails(true));
    runner->StartRoutine(runner->Fails(false));
    // The throw stays inside StartRoutine: the test gets this far, and the failure is already in
    // the log before any frame runs.
    EXPECT_TRUE(h.LogContains("a routine of \"runner\" failed and is dropped: no model named \"dragon\""));
    // The first frame logs t1 and makes the second failing routine throw, the next two log t2 and
    // t3, and the fourth lets Ticks run to its end, so none is left alive.
    h.Step(4);
    EXPECT_EQ(Witness::alive, 0);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"t0", "fails", "fails", "t1", "t2", "t3"}));
    EXPECT_EQ(h.engine().routines().LiveCount(), 0u);
    int failures = 0;
    for (const std::string& line : h.engine().recentLog()) failures += line.find("failed and is dropped") != std::string::npos;
    EXPECT_EQ(failures, 2);
}

TEST_F(RoutineTest, RoutinesResumeInStartOrderAndStopOnRequest) {
    runner->StartRoutine(runner->Ticks("a", 3));
    RoutineHandle b = runner->StartRoutine(runner->Ticks("b", 3));
    h.Step();
    // Both routines have logged twice by now. Stopping b leaves only a to resume in the next
    // frame, so the log ends with a2 and no b2.
    runner->StopRoutine(b);
    h.Step();
    EXPECT_EQ(runner->log, (std::vector<std::string>{"a0", "b0", "a1", "b1", "a2"}));
}

TEST_F(RoutineTest, DeactivationDropsTheRoutineAndItsLocals) {
    runner->StartRoutine(runner->HoldsWitness());
    EXPECT_EQ(Witness::alive, 1);
    runner->gameObject()->SetActive(false);
    // Checked without a step in between: deactivation frees the routine's locals within the call.
    EXPECT_EQ(Witness::alive, 0);
    runner->gameObject()->SetActive(true);
    // The object is active again for longer than the 100 second wait, so a routine that had merely
    // been paused would log "never".
    h.StepSeconds(101);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"holding"}));
}

TEST_F(RoutineTest, DestroyDropsTheRoutine) {
    runner->StartRoutine(runner->HoldsWitness());
    Destroy(runner->gameObject());
    h.Step();
    EXPECT_EQ(Witness::alive, 0);
    EXPECT_EQ(h.engine().routines().LiveCount(), 0u);
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnObjectRunsToItsNextWaitOnly) {
    runner->StartRoutine(runner->DeactivatesSelf());
    // Reactivated before any frame runs, to show that the dropped routine is not picked up again
    // even though its object is active when the frames come.
    runner->gameObject()->SetActive(true);
    h.Step(3);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"before", "after"}));
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectRunsNothing) {
    runner->gameObject()->SetActive(false);
    // Calling Ticks only creates the routine; its body waits for StartRoutine to run the first
    // step. On an inactive object that step is refused, so the handle tests false and the log
    // stays empty.
    RoutineHandle handle = runner->StartRoutine(runner->Ticks("x", 2));
    EXPECT_FALSE(handle);
    EXPECT_TRUE(runner->log.empty());
    EXPECT_TRUE(h.LogContains("inactive"));
}

}  // namespace
