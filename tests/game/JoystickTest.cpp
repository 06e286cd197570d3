// SPDX-License-Identifier: MIT
// The on-screen joystick: press, drags in fixed and floating mode, switching control, release.
#include <gtest/gtest.h>

#include <vector>

#include "game/player/Joystick.h"
#include "game/scenes/UiBuilder.h"
#include "platform/ui.h"
#include "support/Harness.h"

namespace {

// A 540x960 screen shows the 1080x1920 layout at 0.5 pixel per unit: a 300-unit base with range
// 0.5 lets the knob travel 150 units, 75 pixels.
constexpr float kRadiusPixels = 75;
// In screen pixels; expected positions are written as offsets from it. The longest drags stay on
// the 540x960 screen: 200 + 3 * 75 = 425 across and 300 - 4 * 75 = 0 in height.
const Vector2 kPress{200, 300};

// Builds a bare stick from two images, with no battle around it, and switches control on before
// each test. The base and knob are read back in screen pixels, so they compare directly with
// finger positions.
class JoystickTest : public ::testing::Test {
protected:
    test::Harness h;
    Joystick* stick = nullptr;

    void SetUp() override {
        h.LoadScene([this] {
            GameObject* canvas = ui::MakeCanvas("JoystickCanvas");
            stick = canvas->AddComponent<Joystick>();
            stick->center = ui::MakeImage(canvas->transform(), "Base", "ring", Color(1), {{0, 0}, {0.5f, 0.5f}, {0, 0}, {300, 300}})
                                ->gameObject()->GetComponent<RectTransform>();
            stick->knob = ui::MakeImage(canvas->transform(), "Knob", "disc", Color(1), {{0, 0}, {0.5f, 0.5f}, {0, 0}, {130, 130}})
                              ->gameObject()->GetComponent<RectTransform>();
            stick->range = 0.5f;
        });
        h.Step();
        stick->CanControll(true);
    }
    Vector2 Base() const { return stick->center->position(); }
    Vector2 Knob() const { return stick->knob->position(); }
    // Shown and Hidden are not opposites: with only one of the two parts active both return false,
    // so a half-shown stick fails either check.
    bool Shown() const {
        return stick->center->gameObject()->activeSelf() && stick->knob->gameObject()->activeSelf();
    }
    bool Hidden() const {
        return !stick->center->gameObject()->activeSelf() && !stick->knob->gameObject()->activeSelf();
    }
};

void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST_F(JoystickTest, StartsHiddenAndDoesNothingUntilSwitchedOn) {
    EXPECT_TRUE(Hidden());
    // SetUp has already switched control on, so it is taken away again before the press.
    stick->CanControll(false);
    h.Press(kPress);
    h.MoveTo(kPress + Vector2(50, 0));
    EXPECT_TRUE(Hidden());
    EXPECT_EQ(stick->direction, Vector2(0.0f));
}

// A drag of length zero cannot be normalised, as that would divide by zero. The exact comparison
// with zero also fails on a NaN.
TEST_F(JoystickTest, PressWithoutDragShowsBothUnderTheFingerWithNoDirection) {
    h.Press(kPress);
    EXPECT_TRUE(Shown());
    ExpectNear(Base(), kPress);
    ExpectNear(Knob(), kPress);
    EXPECT_EQ(stick->direction, Vector2(0.0f));
    h.MoveTo(kPress);  // held still: the knob sits on the base
    EXPECT_EQ(stick->direction, Vector2(0.0f));
}

TEST_F(JoystickTest, DirectionHasLengthOneHoweverFarTheKnobIsPulled) {
    struct Case {
        const char* name;
        Vector2 drag;
    };
    // The diagonal is 50 pixels long, so (-30, -40) has to give (-0.6, -0.8).
    const Case cases[] = {{"one pixel right", {1, 0}},
                          {"full radius up", {0, kRadiusPixels}},
                          {"half radius diagonal", {-30, -40}},
                          {"far beyond the radius", {0, -4 * kRadiusPixels}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.Press(kPress);
        h.MoveTo(kPress + c.drag);
        EXPECT_NEAR(glm::length(stick->direction), 1.0f, 1e-5f);
        ExpectNear(stick->direction, glm::normalize(c.drag), 1e-5f);
        // Lifting the finger ends the drag, so the next case starts from a fresh press with the
        // base back at kPress.
        h.Release(kPress + c.drag);
    }
}

TEST_F(JoystickTest, FixedBaseStaysAtThePressAndTheKnobStopsAtTheRadius) {
    stick->fixedJoystick = true;
    h.Press(kPress);
    Vector2 finger = kPress + Vector2(3 * kRadiusPixels, 0);
    h.MoveTo(finger);
    ExpectNear(Base(), kPress);
    ExpectNear(Knob(), kPress + Vector2(kRadiusPixels, 0));
    ExpectNear(stick->direction, {1, 0});
    // The same finger position for a second frame: a fixed base must not creep after it, unlike
    // the floating one in the next test.
    h.MoveTo(finger);
    ExpectNear(Base(), kPress);
    ExpectNear(Knob(), kPress + Vector2(kRadiusPixels, 0));
}

// A jump of more than twice the radius in one frame still points toward the finger: the
// direction is taken before the base is pulled along, never from the base's new place.
TEST_F(JoystickTest, FloatingBaseTrailsTheFingerAndTheKnobReachesItNextFrame) {
    h.Press(kPress);
    Vector2 finger = kPress + Vector2(3 * kRadiusPixels, 0);
    h.MoveTo(finger);
    // In x: the finger is at 425, so the base is pulled to 425 - 75 = 350. The knob was clamped
    // around the old base at 200 and stands at 275 for this frame.
    ExpectNear(Base(), finger - Vector2(kRadiusPixels, 0));
    ExpectNear(Knob(), kPress + Vector2(kRadiusPixels, 0));
    // Measured from the knob to the moved base this would be 275 - 350, pointing left, away from
    // the finger.
    ExpectNear(stick->direction, {1, 0});
    h.MoveTo(finger);
    // The base now starts the frame at 350, so the finger is exactly one radius away and the knob
    // can reach it.
    ExpectNear(Knob(), finger);
    ExpectNear(Base(), finger - Vector2(kRadiusPixels, 0));
    ExpectNear(stick->direction, {1, 0});
}

TEST_F(JoystickTest, SwitchingControlOffDuringADragStopsAndHidesOnTheNextFrame) {
    h.Press(kPress);
    h.MoveTo(kPress + Vector2(0, 40));
    ASSERT_NE(stick->direction, Vector2(0.0f));
    stick->CanControll(false);
    // This move is the frame that notices the switch. Its position is not used, which is why the
    // knob is still at 40 and not 60 at the end.
    h.MoveTo(kPress + Vector2(0, 60));
    EXPECT_EQ(stick->direction, Vector2(0.0f));
    EXPECT_TRUE(Hidden());
    h.Release(kPress);
    h.Press(kPress);  // ignored until switched on again
    EXPECT_TRUE(Hidden());
    ExpectNear(Knob(), kPress + Vector2(0, 40));
}

// Only a press shows the stick and places the base. Switching on in mid-hold resumes the drag
// around the old base, so it steers unseen until the finger is lifted and pressed again.
TEST_F(JoystickTest, SwitchingControlOnWhileHeldDragsFromWhereTheBaseWasButStaysHidden) {
    h.Press(kPress);
    h.MoveTo(kPress + Vector2(20, 0));
    stick->CanControll(false);
    h.MoveTo(kPress + Vector2(30, 0));
    ASSERT_TRUE(Hidden());
    stick->CanControll(true);
    // 30 pixels is inside the 75-pixel radius, so the base has no reason to trail and the knob
    // sits right under the finger.
    h.MoveTo(kPress + Vector2(0, 30));
    ExpectNear(Base(), kPress);
    ExpectNear(Knob(), kPress + Vector2(0, 30));
    ExpectNear(stick->direction, {0, 1});
    EXPECT_TRUE(Hidden());
    h.Release(kPress);
    h.Press(kPress + Vector2(100, 100));
    EXPECT_TRUE(Shown());
}

TEST_F(JoystickTest, ReleaseHidesBothAndZeroesTheDirectionInTheSameFrame) {
    h.Press(kPress);
    h.MoveTo(kPress + Vector2(-50, 0));
    ASSERT_TRUE(Shown());
    // Let go 50 pixels from the press with no further frame stepped, so a direction left over from
    // the drag would show here.
    h.Release(kPress + Vector2(-50, 0));
    EXPECT_EQ(stick->direction, Vector2(0.0f));
    EXPECT_TRUE(Hidden());
}

TEST_F(JoystickTest, AGameControllersStickSteersAtFullSpeedWhileNoFingerIsDown) {
    // The length is 0.5, and dividing by it gives (0.6, 0.8): a half-pushed stick steers as fast
    // as a full one.
    h.Stick({0.3f, 0.4f});
    ExpectNear(stick->direction, {0.6f, 0.8f});
    EXPECT_TRUE(Hidden());

    h.Press(kPress);  // a finger takes over from the stick
    h.MoveTo(kPress + Vector2(-40, 0));
    ExpectNear(stick->direction, {-1, 0});
    h.Release(kPress);

    // The stick has been held since the start of the test, so lifting the finger is not enough; it
    // has to be centred as well.
    h.Stick({0, 0});
    EXPECT_EQ(stick->direction, Vector2(0.0f));
}

// The archer is made before the stick in no scene we build, but nothing may hang on that: a reader
// updated first still steers by this frame's finger.
class StickReader : public Component {
public:
    Joystick* stick = nullptr;
    std::vector<Vector2> seen;

protected:
    // One entry a frame, so seen.back() is what the reader got in the latest frame. It asks
    // through Direction(), not the direction field the other tests read.
    void Update() override { seen.push_back(stick->Direction()); }
};

TEST(JoystickOrderTest, AReaderUpdatedBeforeTheStickSeesThisFramesDirection) {
    test::Harness h;
    StickReader* reader = nullptr;
    Joystick* stick = nullptr;
    h.LoadScene([&] {
        // Created ahead of the canvas on purpose, as this puts its Update before the stick's.
        reader = GameObject::Create("Archer")->AddComponent<StickReader>();
        GameObject* canvas = ui::MakeCanvas("JoystickCanvas");
        stick = canvas->AddComponent<Joystick>();
        stick->center = ui::MakeImage(canvas->transform(), "Base", "ring", Color(1), {{0, 0}, {0.5f, 0.5f}, {0, 0}, {300, 300}})
                            ->gameObject()->GetComponent<RectTransform>();
        stick->knob = ui::MakeImage(canvas->transform(), "Knob", "disc", Color(1), {{0, 0}, {0.5f, 0.5f}, {0, 0}, {130, 130}})
                          ->gameObject()->GetComponent<RectTransform>();
        // Range is left at its default here, so the knob check below also needs that default to
        // give a 75-pixel radius.
        reader->stick = stick;
    });
    h.Step();
    stick->CanControll(true);
    h.Press(kPress);
    const Vector2 finger = kPress + Vector2(3 * kRadiusPixels, 0);
    h.MoveTo(finger);
    // A value left from the previous frame would be zero, as the press alone gives no direction.
    ExpectNear(reader->seen.back(), {1, 0});
    // Read once: a second drag in the same frame would have brought the knob to the finger.
    ExpectNear(stick->knob->position(), kPress + Vector2(kRadiusPixels, 0));
    h.Release(finger);
    // Here a late value would still be (1, 0) from the drag.
    EXPECT_EQ(reader->seen.back(), Vector2(0.0f));
    h.Stick({0, -0.5f});
    ExpectNear(reader->seen.back(), {0, -1});
}

}  // namespace
