// SPDX-License-Identifier: MIT
#pragma once
// The user interface: canvases of rectangles laid out from a 1080x1920 reference, images, text,
// buttons, and the question whether the pointer is over an interface element.
// Layout and clicks run the same with and without a window (headless tests click buttons).
//
// Screen points are pixels with the origin at the bottom-left corner; layout units are the canvas's
// reference units (a 540x960 window shows 0.5 pixel per layout unit). A UI object carries a
// RectTransform next to its Transform; its parent is its Transform's parent.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/scene.h"

/// A screen rectangle: x, y the bottom-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

/// The root of a UI tree. Screen space: covers the screen, scaled so that the reference
/// resolution fits (matchWidthOrHeight 0 = match width, 1 = match height, between: blend).
/// World space: the canvas's rectangle lies in its Transform's x/y plane, one layout unit per
/// scene unit times the Transform's scale (health bars over characters).
class Canvas final : public Component {
public:
    enum class RenderMode { ScreenSpace, WorldSpace };

    Canvas();
    ~Canvas() override;

    RenderMode renderMode = RenderMode::ScreenSpace;
    Vector2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;  // higher draws on top and is hit first
    Vector2 worldSize{100.0f, 100.0f};  // layout size of a world-space canvas
    bool overWorld = false;  // a world-space canvas drawn over the world, never hidden by what stands in front

    /// Screen pixels per layout unit (screen space); 1 in world space.
    float scaleFactor() const;
    /// The canvas's own rectangle in layout units.
    Vector2 size() const;
};

class RectTransform final : public Component {
public:
    // Anchors are fractions of the parent's rectangle; the pivot a fraction of this one.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f};  // pivot offset from the anchor reference point, layout units
    Vector2 sizeDelta{100.0f, 100.0f};  // size beyond the anchors' span, layout units

    /// Anchors at one point with a fixed size: the usual placement of a widget.
    void Place(Vector2 anchor, Vector2 pivotFraction, Vector2 position, Vector2 size);
    /// Stretches over the parent, inset by `margin` layout units on every side.
    void Stretch(float margin = 0.0f);

    /// Width and height in layout units.
    Vector2 size() const;
    /// This rectangle in layout units, relative to the parent's pivot (as Unity's rect).
    Rect rect() const;
    /// The rectangle on the screen, pixels (screen-space canvases).
    Rect screenRect() const;
    /// The pivot's point on the screen, pixels.
    Vector2 position() const;
    /// Moves the pivot to a screen point by changing anchoredPosition.
    void SetPosition(Vector2 screenPixels);
    bool ContainsScreenPoint(Vector2 screenPixels) const;

    Canvas* canvas() const;
    RectTransform* parentRect() const;
    /// The rectangle in the canvas's layout units, from the canvas's bottom-left corner.
    Rect canvasRect() const;
};

/// Sprites are drawn by the engine. Shapes that fill the rectangle: "rect", "rounded" (rounded
/// corners), "pill", "circle", "ring", "disc" (soft-edged circle), "vignette" (clear in the middle, the colour toward the edges). Icons: "heart", "star", "coin",
/// "bomb", "shield", "lock", "mine", "flame", "snowflake", "arrowUp", "arrowLeft", "arrowRight",
/// "speaker", "speakerOff", "check", "cross", "plus", "bolt", "play", "pause", "gift", "home",
/// "retry", "bow", the block icons "crate", "stone", "hay", "metal", and the power-up icons "healing",
/// "bombBlast", "iceArrow", "fireArrow", "freezeMine", "blastMine". "glyph:X" draws the character X of the UI font. Icons and glyphs keep their square shape, centred in the rectangle. An empty
/// sprite is a plain rectangle. Unknown names draw as "rect" with a log line.
class Image final : public Component {
public:
    enum class FillMethod { None, Horizontal, Vertical, Radial360 };

    Image();
    ~Image() override;

    std::string sprite;
    Color color{1.0f};
    FillMethod fillMethod = FillMethod::None;
    /// Share shown by the fill; drawn clamped to [0, 1], so values above 1 show full.
    float fillAmount = 1.0f;
    bool fillFromEnd = false;  // horizontal: from the right; vertical: from the top; radial: counter-clockwise
    bool raycastTarget = true;  // blocks the pointer (IsPointerOverUI)
    /// False: drawn in its own colour inside a greyed or pressed button (a badge that must stay bright).
    bool buttonLook = true;
};

/// Full-colour pictures the game paints itself (the progress map's areas). An Image whose sprite is a
/// registered picture's name shows it stretched over its rectangle, multiplied by its colour.
namespace Pictures {
inline constexpr int kMaxSide = 512;
/// Gives width x height pixels of 4 bytes (RGBA), rows from the top.
using Painter = std::function<std::vector<std::uint8_t>()>;
/// Registers or replaces a picture. It is painted when a renderer first needs it (never headless);
/// a painting of the wrong size is dropped with one log line. False (and nothing registered) when a
/// side is outside 1..kMaxSide, there is no painter, or no game is running to hold it.
bool Register(std::string name, int width, int height, Painter paint);
bool Has(std::string_view name);
}  // namespace Pictures

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

/// A label in DejaVu Sans, drawn in the player's language; lines break at '\n' only. A line wider
/// than the rectangle (less a fifth of the size on each side) is drawn smaller until it fits; text
/// taller than the rectangle spills over.
class Text final : public Component {
public:
    Text();
    ~Text() override;

    std::string text;           // UTF-8
    Color color{1.0f};
    float fontSize = 48.0f;     // layout units
    bool bold = true;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.0f};  // alpha 0: no outline
    bool raycastTarget = false;
};

/// Lays out its active children side by side, centred on its own rectangle's centre, each as wide
/// as its size, `spacing` layout units apart; after every Update, so a frame is drawn laid out.
class HorizontalLayoutGroup final : public Component {
public:
    float spacing = 0.0f;
    /// Places the children now.
    void Layout();

protected:
    void LateUpdate() override { Layout(); }
};

/// A list of click listeners.
class ButtonClickedEvent {
public:
    void AddListener(std::function<void()> listener);
    /// A listener that ends by itself when `owner` is deleted.
    void AddListener(const Object* owner, std::function<void()> listener);
    /// Calls the operation `operation` of `target` (see Component::RegisterOperation); data-bound buttons.
    void AddOperation(Component* target, std::string operation);
    void RemoveAllListeners();
    int listenerCount() const;
    /// Calls every live listener in the order added; listeners added during the call run next time.
    void Invoke();

private:
    struct Entry {
        std::function<void()> fn;
        bool owned = false;
        std::weak_ptr<const void> owner;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
};

/// A click is a press and a release over the same button, interactable at both moments; it is
/// delivered in the UI stage of the frame of the release, and traced with the button's object name.
/// A press (or a controller's press) in the frame in which the button was shown, made active or
/// interactable, began before anyone could see the button: it is not the button's.
/// A disabled (non-interactable) button is drawn dimmed and grey.
class Button final : public Component {
public:
    Button();
    ~Button() override;

    ButtonClickedEvent onClick;
    /// A press and a release over this button while it is not interactable, at both moments: the
    /// tap a player makes on a greyed button, so the game can say why nothing happened. Delivered
    /// in the UI stage of the release; never for a game controller's button.
    ButtonClickedEvent onRefused;
    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    /// Whether a press that went down in this frame may be this button's (see above).
    bool TakesPressesNow() const;
    /// Whether the pointer pressed this button and is still held.
    bool pressed() const;
    /// A game controller's button that clicks this one while it is active and interactable (when
    /// several bound to the same pad button are, the one made last, usually the one on top).
    void BindGamepad(PadButton button);
    std::optional<PadButton> gamepadButton() const { return gamepad_; }

protected:
    void OnEnable() override;

private:
    bool interactable_ = true;
    std::int64_t shownFrame_ = -1;
    std::optional<PadButton> gamepad_;
};

namespace EventSystem {
/// Whether the pointer's current position is over an active button or a raycast-target image or
/// text of an active screen-space canvas.
bool IsPointerOverUI();
/// The same for any screen point.
bool IsScreenPointOverUI(Vector2 screenPixels);
/// While a root is set, only the buttons under it take presses, the pointer's and a controller's
/// (a pause overlay over the game's buttons); nullptr: every button. The game's own reading of the
/// pointer and the back key is not changed.
void SetButtonsUnder(GameObject* root);
}  // namespace EventSystem

/// Whether `name` is one of the shapes, icons or glyphs above (pictures the game paints are not).
bool IsSpriteName(std::string_view name);
