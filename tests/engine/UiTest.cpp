// SPDX-License-Identifier: MIT
// UI layout from the 1080x1920 reference, hit tests and click semantics, headless.
#include <gtest/gtest.h>

#include "platform/ui.h"
#include "support/Harness.h"

namespace {

// Places rectangles and buttons under a canvas, then compares their places on screen and sends
// pointer events at them through the harness. AddRect places a rectangle from anchor, pivot,
// position and size in layout units, and AddButton puts an image and a counting listener on one.
// Build must run first in a test, since it loads the scene and sets the canvas and root that the
// callbacks use as parent. Expected points are in pixels of a 540x960 window unless a test changes
// the size, so a layout unit counts half a pixel.
RectTransform* AddRect(std::string name, Transform* parent, Vector2 anchor, Vector2 pivot, Vector2 pos, Vector2 size) {
    auto* go = GameObject::Create(std::move(name), parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->Place(anchor, pivot, pos, size);
    return rt;
}

// The listener keeps the pointer to the counter, so the counter must live as long as the button
// can be clicked.
Button* AddButton(std::string name, Transform* parent, Vector2 pos, int* clicks) {
    RectTransform* rt = AddRect(std::move(name), parent, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, {300, 200});
    rt->gameObject()->AddComponent<Image>()->sprite = "rounded";
    auto* b = rt->gameObject()->AddComponent<Button>();
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
}

class UiTest : public ::testing::Test {
protected:
    test::Harness h;
    Canvas* canvas = nullptr;
    Transform* root = nullptr;
    // Canvas and root are set before the callback runs, because the callbacks hang their elements
    // under root.
    void Build(const std::function<void()>& more) {
        h.LoadScene([this, more] {
            auto* go = GameObject::Create("Canvas");
            canvas = go->AddComponent<Canvas>();
            root = go->transform();
            more();
        });
    }
};

// One window size with the screen rectangles, in pixels, that the two boxes of the layout test
// must have there.
struct LayoutCase {
    int width, height;
    Rect corner;   // a 200x100 box 40 units in from the top-right corner
    Rect stretch;  // a full-width bar 20 units inset from the bottom of the screen, 120 high
};

TEST_F(UiTest, RectanglesScaleFromTheReferenceAtEveryWindowSize) {
    RectTransform* corner = nullptr;
    RectTransform* bar = nullptr;
    Build([&] {
        corner = AddRect("Corner", root, {1, 1}, {1, 1}, {-40, -40}, {200, 100});
        bar = AddRect("Bar", root, {0, 0}, {0.5f, 0}, {0, 20}, {-40, 120});
        // With anchors at both sides the size is added to the parent's width: -40 makes the bar
        // 1080 - 40 = 1040 wide at the reference size, 20 free on each side.
        bar->anchorMax = {1, 0};
    });
    // The blend is the geometric mean of the two ratios, sqrt(1 x 0.5), about 0.707. At 540x960
    // both are 0.5, so the corner box starts at 540 - 240 x 0.5 = 420 and 960 - 140 x 0.5 = 890.
    const float k = std::sqrt(0.5f);  // 1080x960: width matches 1:1, height 1:2, blended halfway
    const LayoutCase cases[] = {
        {540, 960, {420, 890, 100, 50}, {10, 10, 520, 60}},
        {1080, 1920, {840, 1780, 200, 100}, {20, 20, 1040, 120}},
        {1080, 960, {1080 - 240 * k, 960 - 140 * k, 200 * k, 100 * k}, {20 * k, 20 * k, 1080 - 40 * k, 120 * k}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The size changes after the scene is built, so the rectangles have to follow the window
        // and not keep their first layout.
        h.engine().SetScreenSize(c.width, c.height);
        for (auto [rt, want] : {std::pair{corner, c.corner}, std::pair{bar, c.stretch}}) {
            Rect r = rt->screenRect();
            EXPECT_NEAR(r.x, want.x, 0.01f);
            EXPECT_NEAR(r.y, want.y, 0.01f);
            EXPECT_NEAR(r.width, want.width, 0.01f);
            EXPECT_NEAR(r.height, want.height, 0.01f);
        }
        // These rectangles carry no image or text, so the middle of the screen counts as free of
        // UI.
        EXPECT_FALSE(EventSystem::IsScreenPointOverUI({c.width * 0.5f, c.height * 0.5f}));
    }
}

TEST_F(UiTest, ChildrenFollowTheirParentAndSetPositionMovesThePivotToAScreenPoint) {
    RectTransform* panel = nullptr;
    RectTransform* knob = nullptr;
    Build([&] {
        panel = AddRect("Panel", root, {0, 0}, {0, 0}, {100, 200}, {400, 400});
        knob = AddRect("Knob", panel->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    });
    // The knob's pivot is at the panel's centre: 100 + 200 and 200 + 200 units, halved to 150 and
    // 200 pixels.
    EXPECT_NEAR(knob->position().x, (100 + 200) * 0.5f, 1e-4f);
    EXPECT_NEAR(knob->position().y, (200 + 200) * 0.5f, 1e-4f);
    // The point is given in pixels but kept in layout units, which is why it becomes 666 when the
    // window doubles below.
    knob->SetPosition({333, 444});
    EXPECT_NEAR(knob->position().x, 333, 1e-3f);
    EXPECT_NEAR(knob->position().y, 444, 1e-3f);
    EXPECT_NEAR(knob->rect().width, 100, 1e-4f);  // layout units, not pixels
    h.engine().SetScreenSize(1080, 1920);
    EXPECT_NEAR(knob->position().x, 666, 1e-2f);  // the layout scales with the window
}

TEST_F(UiTest, ClickNeedsPressAndReleaseOverTheSameInteractableButton) {
    int clicksA = 0, clicksB = 0, refusedA = 0;
    Button *a = nullptr, *b = nullptr;
    Build([&] {
        a = AddButton("PlayButton", root, {-250, 0}, &clicksA);
        b = AddButton("StoreButton", root, {250, 0}, &clicksB);
        a->onRefused.AddListener([&] { ++refusedA; });
    });
    // Read once: the buttons never move in this test, so the points hold to its end.
    const Vector2 pa = a->gameObject()->GetComponent<RectTransform>()->position();
    const Vector2 pb = b->gameObject()->GetComponent<RectTransform>()->position();
    // Clear of both buttons, which reach from 430 to 530 pixels in height.
    const Vector2 nowhere{270, 50};

    h.Click(pa);
    EXPECT_EQ(clicksA, 1);

    // Neither end of a press is enough alone: pressed on A and released on B clicks neither, nor
    // does a press on empty ground released on A.
    h.Press(pa);
    EXPECT_TRUE(a->pressed());
    h.Release(pb);
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 0);

    h.Press(nowhere);
    h.Release(pa);
    EXPECT_EQ(clicksA, 1);

    h.Press(pa);
    h.MoveTo(nowhere);
    h.MoveTo(pa);
    h.Release(pa);
    EXPECT_EQ(clicksA, 2) << "leaving and coming back before the release still clicks";

    EXPECT_EQ(refusedA, 0);

    // A tap on a greyed button is refused, not clicked.
    a->SetInteractable(false);
    // A refusal follows the same rule as a click: press and release must both be over the greyed
    // button.
    h.Click(pa);
    EXPECT_EQ(clicksA, 2);
    EXPECT_EQ(refusedA, 1);
    h.Press(pa);
    h.Release(pb);
    EXPECT_EQ(refusedA, 1) << "released elsewhere: nothing";

    // The button's state counts at both ends. Changed between press and release, in either
    // direction, it gives neither a click nor a refusal.
    h.Press(pa);
    a->SetInteractable(true);
    h.Release(pa);
    EXPECT_EQ(clicksA, 2) << "a button made interactable during the press does not click";
    EXPECT_EQ(refusedA, 1) << "nor is it refused";

    h.Press(pa);
    a->SetInteractable(false);
    h.Release(pa);
    EXPECT_EQ(clicksA, 2) << "a button made non-interactable during the press does not click";
    EXPECT_EQ(refusedA, 1) << "nor is it refused";

    a->SetInteractable(true);
    // Tried once interactable and once greyed, so that both the click and the refusal are seen to
    // stay out.
    a->gameObject()->SetActive(false);
    h.Click(pa);
    EXPECT_EQ(clicksA, 2);
    a->SetInteractable(false);
    h.Click(pa);
    EXPECT_EQ(refusedA, 1) << "an inactive button is neither clicked nor refused";

    int clickLines = 0;
    for (const std::string& line : h.TraceLines())
        if (line.find("\"click\"") != std::string::npos) {
            // The trace must agree with the counters: two clicks went through, both on PlayButton,
            // and the refused or broken-off presses left no click line.
            ++clickLines;
            EXPECT_NE(line.find("\"PlayButton\""), std::string::npos) << line;
        }
    EXPECT_EQ(clickLines, 2);
}

TEST_F(UiTest, ListenersCanBeClearedAndOwnedListenersEndWithTheirOwner) {
    int plain = 0, owned = 0, again = 0;
    Button* b = nullptr;
    GameObject* owner = nullptr;
    Build([&] {
        b = AddButton("Button", root, {0, 0}, &plain);
        owner = GameObject::Create("Owner");
        // Given an owner, the listener lasts only as long as that object; the plain one above is
        // bound to nothing.
        b->onClick.AddListener(owner, [&] { ++owned; });
    });
    const Vector2 p = b->gameObject()->GetComponent<RectTransform>()->position();
    h.Click(p);
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(owned, 1);
    Destroy(owner);
    // A frame passes so that the destruction is carried out before the next click.
    h.Step();
    h.Click(p);
    EXPECT_EQ(plain, 2);
    EXPECT_EQ(owned, 1);
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([&] { ++again; });
    h.Click(p);
    EXPECT_EQ(plain, 2);
    EXPECT_EQ(again, 1);
    // Removing all also dropped the first listener, so just the new one is counted.
    EXPECT_EQ(b->onClick.listenerCount(), 1);
}

TEST_F(UiTest, ButtonsCallOperationsBoundByName) {
    struct Menu : Component {
        int shown = 0;
        // Registered in the constructor, so the name is known as soon as the component has been
        // added.
        Menu() { RegisterOperation("ShowStore", [this] { ++shown; }); }
    };
    Menu* menu = nullptr;
    Button* b = nullptr;
    Build([&] {
        menu = GameObject::Create("Menu")->AddComponent<Menu>();
        int unused = 0;
        b = AddButton("StoreButton", root, {0, 0}, &unused);
        // The listener from AddButton points at a local of this callback, which is gone when the
        // callback returns, so it must be removed before any click.
        b->onClick.RemoveAllListeners();
        b->onClick.AddOperation(menu, "ShowStore");
        b->onClick.AddOperation(menu, "NoSuchOperation");
    });
    h.Click(b->gameObject()->GetComponent<RectTransform>()->position());
    // The unknown name is reported in the log and does not keep the valid operation from running.
    EXPECT_EQ(menu->shown, 1);
    EXPECT_TRUE(h.LogContains("NoSuchOperation"));
}

TEST_F(UiTest, PointerOverUiSeesActiveRaycastTargetsOnly) {
    Image *panel = nullptr, *decor = nullptr;
    Text* label = nullptr;
    Build([&] {
        panel = AddRect("Panel", root, {0, 0}, {0, 0}, {0, 0}, {400, 400})->gameObject()->AddComponent<Image>();
        decor = AddRect("Decor", root, {1, 1}, {1, 1}, {0, 0}, {400, 400})->gameObject()->AddComponent<Image>();
        decor->raycastTarget = false;
        label = AddRect("Label", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100})->gameObject()->AddComponent<Text>();
    });
    struct Case {
        Vector2 point;
        bool over;
    };
    // In pixels the panel covers 0 to 200 both ways. The second point lies on the decor, which is
    // no target; the third on the label, which is none until it is made one below; the last on
    // nothing.
    for (Case c : {Case{{10, 10}, true}, Case{{530, 950}, false}, Case{{270, 480}, false}, Case{{300, 300}, false}}) {
        h.MoveTo(c.point);
        EXPECT_EQ(EventSystem::IsPointerOverUI(), c.over) << c.point.x << "," << c.point.y;
    }
    label->raycastTarget = true;
    // Takes the point directly, while IsPointerOverUI goes by where the pointer was last moved.
    EXPECT_TRUE(EventSystem::IsScreenPointOverUI({270, 480}));
    panel->SetEnabled(false);
    EXPECT_FALSE(EventSystem::IsScreenPointOverUI({10, 10}));
    panel->SetEnabled(true);
    panel->gameObject()->SetActive(false);
    EXPECT_FALSE(EventSystem::IsScreenPointOverUI({10, 10}));
    // The panel is switched on again first, so that only the inactive canvas can explain the last
    // result.
    panel->gameObject()->SetActive(true);
    canvas->gameObject()->SetActive(false);
    EXPECT_FALSE(EventSystem::IsScreenPointOverUI({10, 10}));
}

TEST_F(UiTest, AnElementDrawnOverAButtonTakesThePressAndAnIconInsideItDoesNot) {
    int clicks = 0;
    Button* b = nullptr;
    RectTransform* cover = nullptr;
    Build([&] {
        b = AddButton("Button", root, {0, 0}, &clicks);
        // A child of the button, so a press that lands on it counts for the button.
        auto* icon = AddRect("Icon", b->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {80, 80});
        icon->gameObject()->AddComponent<Image>()->sprite = "star";
        // Added after the button under the same parent, which puts it in front; it is also larger,
        // so it covers the button whole.
        cover = AddRect("Popup", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 600});
        cover->gameObject()->AddComponent<Image>();
    });
    const Vector2 p = b->gameObject()->GetComponent<RectTransform>()->position();
    h.Click(p);
    EXPECT_EQ(clicks, 0);
    cover->gameObject()->SetActive(false);
    h.Click(p);
    EXPECT_EQ(clicks, 1) << "the icon is part of the button";
}

TEST_F(UiTest, TheTopmostCanvasIsHitFirst) {
    int low = 0, high = 0;
    Build([&] {
        AddButton("Low", root, {0, 0}, &low);
        auto* top = GameObject::Create("Overlay");
        // Both buttons lie at the same place, so only the order of their canvases can decide which
        // one is hit.
        top->AddComponent<Canvas>()->sortingOrder = 5;
        AddButton("High", top->transform(), {0, 0}, &high);
    });
    h.Click({270, 480});
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 1);
}

// Active children with a rectangle, side by side and centred as one row; the others keep their place.
TEST_F(UiTest, ARowCentresItsActiveChildrenAndLeavesTheOthersWhereTheyAre) {
    HorizontalLayoutGroup* row = nullptr;
    RectTransform *first = nullptr, *hidden = nullptr, *last = nullptr;
    Build([&] {
        RectTransform* bar = AddRect("Bar", root, {0.5f, 0}, {0.5f, 0}, {0, 100}, {900, 120});
        row = bar->gameObject()->AddComponent<HorizontalLayoutGroup>();
        row->spacing = 20;
        // The children start with differing anchors, pivots and positions, so a row that left one
        // of them alone would be noticed.
        first = AddRect("First", bar->transform(), {0, 0}, {0.5f, 0.5f}, {5, 7}, {100, 80});
        hidden = AddRect("Hidden", bar->transform(), {0, 1}, {0.5f, 0.5f}, {777, 9}, {300, 80});
        hidden->gameObject()->SetActive(false);
        // A child without a rectangle takes no part; counted in, it would add a spacing and shift
        // the row.
        GameObject::Create("NoRect", bar->transform());
        last = AddRect("Last", bar->transform(), {1, 1}, {0, 0.5f}, {3, 11}, {200, 80});
    });
    row->Layout();
    // 100 + 20 + 200 wide, so the row runs from -160 to 160 about the bar's centre.
    EXPECT_FLOAT_EQ(first->anchoredPosition.x, -160 + 100 * 0.5f);
    // The pivot decides which point of the child is placed: the first has its in the middle, -160
    // + 50 = -110, and this one at its left edge, -160 + 120 = -40.
    EXPECT_FLOAT_EQ(last->anchoredPosition.x, -160 + 100 + 20);
    for (RectTransform* r : {first, last}) {
        EXPECT_EQ(r->anchorMin, Vector2(0.5f, 0.5f));
        EXPECT_EQ(r->anchorMax, Vector2(0.5f, 0.5f));
    }
    EXPECT_FLOAT_EQ(first->anchoredPosition.y, 7) << "only the x follows the row";
    // The inactive child keeps its position and anchors, and its 300 units do not widen the row.
    EXPECT_FLOAT_EQ(hidden->anchoredPosition.x, 777);
    EXPECT_EQ(hidden->anchorMin, Vector2(0, 1));
}

}  // namespace
