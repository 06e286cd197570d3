// SPDX-License-Identifier: MIT
#include "game/scenes/BattleHud.h"

#include "game/battle/BuildPanel.h"
#include "game/battle/HurtVignette.h"
#include "game/battle/PauseMenu.h"
#include "game/battle/WaveBanner.h"
#include "game/content/TextFill.h"
#include "game/player/Joystick.h"
#include "game/profile/GameSetup.h"
#include "game/scenes/SaveNoticeBuilder.h"
#include "game/scenes/UiBuilder.h"
#include "platform/animation.h"
#include "platform/data.h"
#include "platform/ui.h"

namespace {

using Kind = HudLayout::Kind;

// Every widget the battle's interface is built from; battle_hud.json gives each its look.
constexpr HudLayout::Expected kWidgets[] = {
    {"Coins", Kind::Image},       {"CoinIcon", Kind::Image},     {"CoinsValue", Kind::Text},
    {"LevelBar", Kind::Rect},     {"Track", Kind::Image},        {"Fill", Kind::Image},
    {"LevelNow", Kind::Image},    {"LevelInfo", Kind::Text},     {"LevelNext", Kind::Image},
    {"NextInfo", Kind::Text},     {"LevelTitle", Kind::Text},    {"SlotTray", Kind::Image},     {"Chosen", Kind::Image},
    {"Slot", Kind::Button},       {"ModeButton", Kind::Button},  {"ModeLabel", Kind::Text},
    {"StartButton", Kind::Button}, {"BuildHint", Kind::Text},    {"WonTitle", Kind::Text},      {"WonCoins", Kind::Text},
    {"NextButton", Kind::Button}, {"RewardButton", Kind::Button}, {"GiftText", Kind::Text},      {"LostTitle", Kind::Text},
    {"RetryButton", Kind::Button}, {"MenuButton", Kind::Button}, {"ChooseHint", Kind::Text},
    {"PlaceHint", Kind::Text},    {"StartHint", Kind::Text},     {"FightHint", Kind::Text},
    {"WaveBanner", Kind::Text},    {"HurtVignette", Kind::Image}, {"LowHealth", Kind::Text},    {"PauseButton", Kind::Button}, {"PauseDim", Kind::Image},    {"PauseTitle", Kind::Text},
    {"ResumeButton", Kind::Button}, {"PauseMenuButton", Kind::Button},
    {"Base", Kind::Image},        {"Knob", Kind::Image},         {"SaveNotice", Kind::Image},
    {"SaveNoticeText", Kind::Text}};

// A level offers at least three obstacle kinds, and each slot shows a different one.
constexpr size_t kMostSlots = 3;

// What the builders hand each other while the interface is assembled.
struct Hud {
    // These references are borrowed for the length of BuildBattleHud. Button handlers run later,
    // so they capture the controller pointer or copied strings, never the Hud itself.
    const BattleHudDef& def;
    GameController& gc;
    GameController::SceneData& scene;
    // Null until BuildBattleHud adds the component, which must happen before the slots and tool
    // buttons are built.
    BuildPanel* panel = nullptr;
    // A name used here must also be listed in kWidgets, the list Load passes to HudLayout::Read. A
    // new widget therefore needs an entry there, one in battle_hud.json and the code that builds
    // it.
    const ui::WidgetDef& operator[](std::string_view name) const { return def.widgets[name]; }
};

void BuildTopBar(Hud& h, Transform* hud) {
    Image* pill = ui::MakeImage(hud, "Coins", h["Coins"]);
    ui::MakeImage(pill->transform(), "CoinIcon", h["CoinIcon"]);
    h.scene.coinsValue = ui::MakeText(pill->transform(), "CoinsValue", h["CoinsValue"]);
    h.scene.levelTitle = ui::MakeText(hud, "LevelTitle", h["LevelTitle"]);
    // The layout's wording is kept apart from the widget, so it is still at hand after the label's
    // own text has been replaced.
    h.scene.levelTitleText = h["LevelTitle"].text;
}

void BuildProgress(Hud& h, Transform* battleView) {
    RectTransform* bar = ui::MakeRect(battleView, "LevelBar", h["LevelBar"]);
    ui::MakeImage(bar->transform(), "Track", h["Track"]);
    Image* fill = ui::MakeImage(bar->transform(), "Fill", h["Fill"]);
    fill->fillMethod = Image::FillMethod::Horizontal;
    // The bar starts empty; from then on progress is shown by changing fillAmount, not by resizing
    // the image.
    fill->fillAmount = 0;
    h.scene.levelProgress = fill;
    Image* now = ui::MakeImage(bar->transform(), "LevelNow", h["LevelNow"]);
    h.scene.levelInfo = ui::MakeText(now->transform(), "LevelInfo", h["LevelInfo"]);
    Image* next = ui::MakeImage(bar->transform(), "LevelNext", h["LevelNext"]);
    h.scene.nextInfo = ui::MakeText(next->transform(), "NextInfo", h["NextInfo"]);
}

// Gives an empty name when the content has too few outfits to reach the gift's index. The cast
// also turns a negative index into a huge one, which fails the same test.
std::string GiftOutfitName(const Hud& h) {
    const auto& outfits = h.scene.content->outfits;
    return static_cast<size_t>(GameSetup::kGiftSkin) < outfits.size() ? outfits[GameSetup::kGiftSkin].name : "";
}

// A widget of the layout moved to a slot's position on the tray.
ui::WidgetDef AtSlot(const ui::WidgetDef& def, Vector2 position) {
    // Works on a copy, because the layout holds a single "Slot" and a single "Chosen" that are
    // reused for every position.
    ui::WidgetDef at = def;
    at.at.position = position;
    return at;
}

void BuildSlots(Hud& h, Transform* buildView) {
    Image* tray = ui::MakeImage(buildView, "SlotTray", h["SlotTray"]);
    // The outline and the button of a slot are added in the same pass, so index i in the panel's
    // highlights and in the scene's slotPanel means the same slot. Three positions give Chosen0 to
    // Chosen2 and Slot0 to Slot2.
    for (size_t i = 0; i < h.def.slotPositions.size(); ++i) {
        const Vector2 at = h.def.slotPositions[i];
        Image* outline = ui::MakeImage(tray->transform(), "Chosen" + std::to_string(i), AtSlot(h["Chosen"], at));
        // The outline shares its position with the slot button, so it must not take the presses
        // meant for it.
        outline->raycastTarget = false;
        h.panel->highlights.push_back(outline);
        Button* slot = ui::MakeButton(tray->transform(), "Slot" + std::to_string(i), AtSlot(h["Slot"], at));
        h.scene.slotPanel.push_back(slot->gameObject()->GetComponent<Image>());
    }
}

void BuildBuildButtons(Hud& h, Transform* buildView) {
    // A plain pointer for the handlers to capture; h belongs to the caller's stack and is gone by
    // the time a button is clicked.
    GameController* gc = &h.gc;
    Button* mode = ui::MakeButton(buildView, "ModeButton", h["ModeButton"]);
    h.panel->modeLabel = ui::MakeText(mode->transform(), "ModeLabel", h["ModeLabel"]);
    // Replaces the layout's text with the building label, so the button starts out showing the
    // building tool. The panel gets both wordings for switching between them.
    h.panel->modeLabel->text = h.def.buildingText;
    h.panel->buildingText = h.def.buildingText;
    h.panel->removingText = h.def.removingText;
    mode->onClick.AddListener(gc, [gc] { gc->ChangeState(); });
    Button* start = ui::MakeButton(buildView, "StartButton", h["StartButton"]);
    start->onClick.AddListener(gc, [gc] { gc->StartLevel(); });
    ui::MakeText(buildView, "BuildHint", h["BuildHint"]);
}

// A button shown later by the outcome (Wait), so it starts hidden and not clickable.
Button* BuildDelayedButton(Hud& h, Transform* parent, const char* name, std::function<void()> click) {
    // The name serves twice, as the layout key and as the object's name, so the two cannot drift
    // apart.
    Button* button = ui::MakeButton(parent, name, h[name]);
    button->onClick.AddListener(&h.gc, std::move(click));
    // Interactability and visibility are separate switches, and whoever reveals the button has to
    // turn both on. That is why callers store the button and its object side by side in the scene
    // data.
    button->SetInteractable(false);
    button->gameObject()->SetActive(false);
    return button;
}

void BuildOutcomeViews(Hud& h, Transform* hud) {
    GameController* gc = &h.gc;
    GameObject* won = ui::MakePanel(hud, "WonView");
    ui::MakeText(won->transform(), "WonTitle", h["WonTitle"]);
    h.scene.wonCoins = ui::MakeText(won->transform(), "WonCoins", h["WonCoins"]);
    h.scene.wonCoinsText = h["WonCoins"].text;
    h.scene.nextBtn = BuildDelayedButton(h, won->transform(), "NextButton", [gc] { gc->NextLevel(); });
    h.scene.nextGo = h.scene.nextBtn->gameObject();
    Button* reward = ui::MakeButton(won->transform(), "RewardButton", h["RewardButton"]);
    reward->onClick.AddListener(gc, [gc] { gc->RequestReward(); });
    // A second video would pay nothing: once paid, the button shows it has been used.
    Text* rewardLabel = reward->transform()->Find("Label")->gameObject()->GetComponent<Text>();
    // The handler takes its own copy of the text, since it runs long after this function has
    // returned. The label is looked up once, outside the handler, and relies on MakeButton naming
    // the button's text child "Label".
    gc->rewardPaid.Subscribe(reward, [reward, rewardLabel, used = h.def.rewardUsedText] {
        reward->SetInteractable(false);
        rewardLabel->text = used;
    });
    GameObject* gift = ui::MakePanel(won->transform(), "GiftPanel");
    // The text is final from here on: "{outfit}" is replaced once, during the build, because the
    // gift is the same outfit for the whole scene.
    ui::MakeText(gift->transform(), "GiftText", h["GiftText"])->text =
        FillText(h["GiftText"].text, "{outfit}", GiftOutfitName(h));
    // Hidden on its own inside the won view, so that winning a level does not by itself announce a
    // gift.
    gift->SetActive(false);
    h.scene.giftGo = gift;

    GameObject* lost = ui::MakePanel(hud, "LostView");
    ui::MakeText(lost->transform(), "LostTitle", h["LostTitle"]);
    h.scene.retryBtn = BuildDelayedButton(h, lost->transform(), "RetryButton", [gc] { gc->RestartLevel(); });
    h.scene.retryGo = h.scene.retryBtn->gameObject();
    Button* menu = ui::MakeButton(lost->transform(), "MenuButton", h["MenuButton"]);
    menu->onClick.AddListener(gc, [gc] { gc->MainMenu(); });
}

// The tutorial controller shows one hint panel at a time, by the panels' names.
void BuildTutorial(Hud& h, Transform* hud) {
    GameObject* overlay = ui::MakePanel(hud, "Tutorial");
    // Each string is both the panel's name, by which the tutorial finds it, and the layout key of
    // its text. Renaming a hint means changing it here, in kWidgets, in the layout file and in the
    // tutorial's animation.
    for (const char* name : {"ChooseHint", "PlaceHint", "StartHint", "FightHint"}) {
        GameObject* panel = ui::MakePanel(overlay->transform(), name);
        ui::MakeText(panel->transform(), "Text", h[name]);
    }
    h.scene.tutorialAnimator = overlay->AddComponent<Animator>("tutorial");
}

// Above the joystick and the power-up bar; the dim backdrop takes every press the buttons do not.
void BuildPause(Hud& h, Transform* battleView) {
    // Canvas orders used in this file: -1 for the hurt vignette, 0 for the HUD, 5 for the joystick
    // and 10 for the pause screen.
    GameObject* canvas = ui::MakeCanvas("PauseCanvas", 10);
    auto* pause = canvas->AddComponent<PauseMenu>();
    pause->gameController = &h.gc;
    // Copied now, so BuildJoystick must already have run; otherwise the pause menu would be left
    // with whatever the scene data held before.
    pause->joystick = h.scene.joystick;
    GameObject* overlay = ui::MakePanel(canvas->transform(), "PauseOverlay");
    ui::MakeImage(overlay->transform(), "PauseDim", h["PauseDim"])->gameObject()->GetComponent<RectTransform>()->Stretch();
    ui::MakeText(overlay->transform(), "PauseTitle", h["PauseTitle"]);
    ui::MakeButton(overlay->transform(), "ResumeButton", h["ResumeButton"])->onClick.AddListener(pause, [pause] { pause->Resume(); });
    ui::MakeButton(overlay->transform(), "PauseMenuButton", h["PauseMenuButton"])->onClick.AddListener(pause, [pause] { pause->Menu(); });
    pause->overlay = overlay;
    // The one pause widget outside the pause canvas: it belongs to the battle view and so appears
    // and disappears with it.
    ui::MakeButton(battleView, "PauseButton", h["PauseButton"])->onClick.AddListener(pause, [pause] { pause->Pause(); });
}

void BuildWaveBanner(Hud& h, Transform* battleView) {
    // The component sits on the battle view and not on the label, so hiding the label does not
    // switch the component off as well.
    auto* banner = battleView->gameObject()->AddComponent<WaveBanner>();
    banner->gameController = &h.gc;
    banner->label = ui::MakeText(battleView, "WaveBanner", h["WaveBanner"]);
    banner->waveText = h["WaveBanner"].text;
    banner->label->gameObject()->SetActive(false);
}

// A canvas of its own under the HUD's, so the bars and buttons stay clear on top of the red.
HurtVignette* BuildHurtVignette(Hud& h) {
    GameObject* canvas = ui::MakeCanvas("HurtCanvas", -1);
    // Placed on the canvas, which stays active, while the vignette and the warning below it start
    // hidden and can be shown independently of each other.
    auto* hurt = canvas->AddComponent<HurtVignette>();
    hurt->gameController = &h.gc;
    hurt->vignette = ui::MakeImage(canvas->transform(), "HurtVignette", h["HurtVignette"]);
    hurt->vignette->gameObject()->GetComponent<RectTransform>()->Stretch();
    // The image covers the whole screen, and without this it could swallow presses meant for the
    // game.
    hurt->vignette->raycastTarget = false;
    hurt->vignette->gameObject()->SetActive(false);
    hurt->warning = ui::MakeText(canvas->transform(), "LowHealth", h["LowHealth"])->gameObject();
    hurt->warning->SetActive(false);
    return hurt;
}

void BuildJoystick(Hud& h) {
    GameObject* canvas = ui::MakeCanvas("JoystickCanvas", 5);
    auto* stick = canvas->AddComponent<Joystick>();
    stick->center = ui::MakeImage(canvas->transform(), "Base", h["Base"])->gameObject()->GetComponent<RectTransform>();
    stick->knob = ui::MakeImage(canvas->transform(), "Knob", h["Knob"])->gameObject()->GetComponent<RectTransform>();
    // Neither picture takes presses itself; they only show the stick's state.
    for (RectTransform* r : {stick->center, stick->knob}) r->gameObject()->GetComponent<Image>()->raycastTarget = false;
    stick->range = h.def.joystickRange;
    // Stored for two later users: the pause menu, built further down, and the archer, built in a
    // later step of the scene.
    h.scene.joystick = stick;
}

}  // namespace

BattleHudDef BattleHudDef::Load() {
    DataNode root = Content::Load("battle_hud.json");
    BattleHudDef def;
    // Widgets are checked against the full list on loading, so a faulty layout is reported here
    // and not halfway through building the interface.
    def.widgets = HudLayout::Read(root["widgets"], kWidgets);
    DataNode slots = root["slotPositions"];
    for (const DataNode& p : slots.Items()) def.slotPositions.push_back(p.AsVector2());
    // An empty list would leave nothing to build with, and a fourth position would have no
    // obstacle kind of its own to show. Both are reported against the slotPositions field.
    if (def.slotPositions.empty() || def.slotPositions.size() > kMostSlots)
        slots.Fail("expected 1 to " + std::to_string(kMostSlots) + " slot positions");
    def.buildingText = root["modeTexts"].String("building");
    def.removingText = root["modeTexts"].String("removing");
    def.rewardUsedText = root.String("rewardUsedText");
    def.joystickRange = root.FloatIn("joystickRange", 0.05f, 2);
    return def;
}

// The order matters: the panel comes before the slots and tool buttons that fill it, the battle
// view before its bar, pause button and banner, and the joystick before the pause menu.
// scene.content must already be set, as the gift text reads the outfits from it.
BattleHudParts BuildBattleHud(const BattleHudDef& def, GameController& controller, GameController::SceneData& scene) {
    Hud h{def, controller, scene};
    GameObject* hud = ui::MakeCanvas("HUD", 0);
    h.panel = hud->AddComponent<BuildPanel>();
    BuildTopBar(h, hud->transform());
    GameObject* buildView = ui::MakePanel(hud->transform(), "BuildView");
    BuildSlots(h, buildView->transform());
    BuildBuildButtons(h, buildView->transform());
    // The scene's power-up step finds this panel by the name "BattleView", so the name must stay
    // the same in both places.
    GameObject* battleView = ui::MakePanel(hud->transform(), "BattleView");
    BuildProgress(h, battleView->transform());
    BuildOutcomeViews(h, hud->transform());
    BuildTutorial(h, hud->transform());
    scene.gameViewAnimator = hud->AddComponent<Animator>("gameView");
    BuildJoystick(h);
    HurtVignette* hurt = BuildHurtVignette(h);
    BuildPause(h, battleView->transform());
    BuildWaveBanner(h, battleView->transform());
    BuildSaveNotice(h["SaveNotice"], h["SaveNoticeText"]);
    // Handed back because both still have to be told what to watch, which waits until the archer
    // has been built.
    return {h.panel, hurt};
}
