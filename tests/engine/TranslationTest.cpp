// SPDX-License-Identifier: MIT
// The interface in the player's language: the catalog the environment picks, texts with numbers
// found through their slots, and every catalog's texts shrunk to fit the widgets that show them.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/ui/GlyphCache.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Translation.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiMeshBuilder.h"
#include "platform/ui.h"
#include "support/Harness.h"
#include "support/ScopedEnv.h"

namespace {

namespace fs = std::filesystem;

// Loads translation catalogs and checks which one is chosen, what it returns for a text, and
// whether the results fit on screen. Catalog asks for one language by name and so bypasses the
// environment variables, which the tests of the choice itself set through ScopedEnv. An empty
// language() marks a translation that hands texts back unchanged, which is also the fallback when
// nothing usable is found. The fit tests pass translated texts through the same glyph measuring
// and mesh building that the interface uses.
engine::Translation Catalog(const std::string& language) {
    return engine::Translation::Find({language}, engine::Translation::LocaleDir());
}

TEST(TranslationTest, TheLanguageFollowsLanguageThenTheMessagesLocale) {
    struct Case {
        const char *language, *lcAll, *lcMessages, *lang, *chosen;
    };
    // LANGUAGE is a list tried from the left; after it LC_ALL goes before LC_MESSAGES, and that
    // before LANG. In the sixth row LC_ALL says French, so the Spanish and German values behind it
    // do not count. An empty result means the texts stay in English.
    const Case cases[] = {
        {"", "", "", "de_DE.UTF-8", "de"},
        {"", "", "", "pt_BR.UTF-8", "pt_BR"},
        {"", "", "", "fr_CA.UTF-8", "fr"},          // no fr_CA catalog: French
        {"", "", "", "pt_PT.UTF-8", ""},            // Brazilian texts are not offered for Portugal
        {"", "", "es_ES.UTF-8", "de_DE.UTF-8", "es"},
        {"", "fr_FR.UTF-8", "es_ES.UTF-8", "de_DE.UTF-8", "fr"},
        {"fr:de", "", "", "de_DE.UTF-8", "fr"},
        {"it:de", "", "", "es_ES.UTF-8", "de"},     // no Italian: the next language asked for
        {"en:de", "", "", "de_DE.UTF-8", ""},       // English asked for first
        {"de", "C", "", "de_DE.UTF-8", ""},         // LANGUAGE is ignored in the C locale
        {"de", "", "", "", ""},
    };
    for (const Case& c : cases) {
        // All four variables are set for each row, even to an empty value, so that the settings of
        // the shell running the tests cannot decide a row.
        test::ScopedEnv language("LANGUAGE", c.language), all("LC_ALL", c.lcAll), messages("LC_MESSAGES", c.lcMessages),
            lang("LANG", c.lang);
        SCOPED_TRACE(std::string(c.language) + "|" + c.lcAll + "|" + c.lcMessages + "|" + c.lang);
        EXPECT_EQ(engine::Translation::ForEnvironment().language(), c.chosen);
    }
}

TEST(TranslationTest, NumbersInATextAreSlotsOfItsTranslation) {
    engine::Translation de = Catalog("de");
    // Stops here if the German catalog did not load, since each translated line below would then
    // fail for the same reason.
    ASSERT_EQ(de.language(), "de");
    EXPECT_EQ(de.Translate("PLAY"), "SPIELEN");
    EXPECT_EQ(de.Translate("DAY 3"), "TAG 3");
    EXPECT_EQ(de.Translate("PLAY · LEVEL 12"), "SPIELEN · LEVEL 12");
    // Five numbers in one text of two lines: 25, 8.5, 5, 0.85 and 90. Each returns in its own
    // place, and a decimal such as 8.5 is kept as one number with its point.
    EXPECT_EQ(de.Translate("DAMAGE 25  ·  RANGE 8.5  ·  SPEED 5\nA SHOT EVERY 0.85 s  ·  HITS TAKEN 90 %"),
              "SCHADEN 25  ·  REICHWEITE 8.5  ·  TEMPO 5\nEIN SCHUSS ALLE 0.85 s  ·  ERLITTENE TREFFER 90 %");
    EXPECT_EQ(de.Translate("A day was missed: back to day 1"), "Ein Tag verpasst: zurück zu Tag 1");
    // The outfit's name is a slot as well: Knight has a translation of its own and becomes Ritter,
    // while Zorro has none and passes through as it is.
    EXPECT_EQ(de.Translate("New outfit unlocked: Knight!"), "Neues Outfit freigeschaltet: Ritter!");
    EXPECT_EQ(de.Translate("New outfit unlocked: Zorro!"), "Neues Outfit freigeschaltet: Zorro!");
    EXPECT_EQ(de.Translate("+40 coins"), "+40 Münzen");
    // Bare numbers, an unknown text and the empty text come back exactly as given; the unknown one
    // must get its 7 back too.
    for (const char* untouched : {"1234", "+50", "no such text 7", ""}) EXPECT_EQ(de.Translate(untouched), untouched);
    EXPECT_EQ(engine::Translation().Translate("DAY 3"), "DAY 3");
}

TEST(TranslationTest, AMissingOrDamagedCatalogLeavesTheTextsInEnglish) {
    fs::path dir = test::MakeTempDir("locale");
    fs::create_directories(dir / "de" / "LC_MESSAGES");
    std::ifstream good(engine::Translation::LocaleDir() / "de" / "LC_MESSAGES" / "arrowguard.mo", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(good)), {});
    // A catalog that could not be opened would read as empty; this also makes sure that the cut to
    // 40 bytes below really removes something.
    ASSERT_GT(bytes.size(), 100u);
    // Three kinds of damage: a file cut off early, one of the right length whose bytes are all
    // wrong from the first on, and an empty one.
    for (const std::string& damaged : {bytes.substr(0, 40), std::string(bytes.size(), 'x'), std::string()}) {
        // The stream is a temporary and closes at the end of this statement, so the bytes are in
        // the file before Find reads it.
        std::ofstream(dir / "de" / "LC_MESSAGES" / "arrowguard.mo", std::ios::binary | std::ios::trunc) << damaged;
        engine::Translation t = engine::Translation::Find({"de"}, dir);
        EXPECT_EQ(t.language(), "");
        EXPECT_EQ(t.Translate("PLAY"), "PLAY");
    }
    EXPECT_EQ(engine::Translation::Find({"de"}, dir / "nowhere").language(), "");
}

// Every text of the menu and the battle, in every catalog, at the size and in the width its widget
// gives it, as the interface draws it (one layout unit per raster pixel).
class CatalogFitTest : public ::testing::Test {
protected:
    // Returns how many texts had to shrink; fails for any that still does not fit.
    int CheckScene(const engine::Translation& t, const std::string& scene) {
        test::Harness h({.registerGameContent = true});
        engine::UiAtlas atlas;
        engine::GlyphCache glyphs{atlas};
        EXPECT_TRUE(glyphs.ready());
        h.LoadScene(scene);
        h.Step(2);
        int shrunk = 0;
        for (auto& o : h.engine().objects()) {
            const Text* text = o->GetComponent<Text>();
            const RectTransform* rt = o->GetComponent<RectTransform>();
            if (!text || !rt || text->text.empty()) continue;
            const std::string shown = t.Translate(text->text);
            const engine::TextLines lines = engine::SplitLines(shown);
            // The font size is rounded to whole pixels and never goes below 4.
            const int px = std::max(4, static_cast<int>(std::lround(text->fontSize)));
            // The width a text may fill is the widget's width less 0.4 of the font size: at size
            // 60 a widget 300 wide leaves 276.
            const float room = rt->size().x - 0.4f * static_cast<float>(px);
            if (room <= 0.0f) continue;
            const int fitted = engine::FittedPixelSize(glyphs, lines, px, text->bold, room);
            // The width is measured again at the size that came back, so the test does not take
            // the fitting function's word for it.
            EXPECT_LE(static_cast<float>(engine::LinesWidth(glyphs, lines, fitted, text->bold)), room)
                << t.language() << " " << scene << " " << o->name << ": \"" << shown << "\"";
            // Whole-number division: a text of 45 pixels may go down to 22.
            EXPECT_GE(fitted, px / 2) << t.language() << " " << o->name << " shrinks past half: \"" << shown << "\"";
            if (fitted < px) ++shrunk;
        }
        return shrunk;
    }
};

TEST_F(CatalogFitTest, EveryCatalogsTextsFitTheirWidgetsShrinkingWhereTheyAreLong) {
    int shrunk = 0;
    for (const char* language : {"", "de", "fr", "es", "pt_BR"}) {
        // The empty name stands for the untranslated texts, which must fit as well; a default
        // Translation also reports an empty language, so the next line holds for it.
        engine::Translation t = *language ? Catalog(language) : engine::Translation();
        // Without this a catalog that failed to load would fall back to English, and the fit check
        // would pass without measuring one translated text.
        ASSERT_EQ(t.language(), language);
        if (*language) {
            EXPECT_GE(t.entries().size(), 50u) << language;
        }
        for (const char* scene : {"menu", "main"}) shrunk += CheckScene(t, scene);
    }
    EXPECT_GT(shrunk, 0) << "no text was long enough to need shrinking: the check proves nothing";
}

TEST(TextFitTest, ALongTranslatedLabelIsDrawnInsideItsRectangle) {
    test::ScopedEnv language("LANGUAGE", ""), lang("LANG", "de_DE.UTF-8");
    engine::Translation de = engine::Translation::ForEnvironment();
    test::Harness h;
    engine::UiAtlas atlas;
    engine::SpriteSet sprites{atlas};
    engine::GlyphCache glyphs{atlas};
    engine::UiMeshBuilder builder{glyphs, sprites, &de};
    RectTransform* rect = nullptr;
    // The rectangle's pointer is handed out by reference because its place on screen is needed
    // after the scene is loaded.
    h.LoadScene([&rect] {
        auto* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        auto* label = GameObject::Create("Label", canvas->transform());
        rect = label->AddComponent<RectTransform>();
        rect->Place({0, 0}, {0, 0}, {100, 100}, {300, 100});
        auto* text = label->AddComponent<Text>();
        text->text = "DAILY REWARD";  // TÄGLICHE BELOHNUNG: about twice as wide as 300 units at 60
        text->fontSize = 60;
    });
    engine::FrameView view;
    // The frame has the engine's own screen size, so the vertices and screenRect() below are in
    // the same pixels.
    view.width = h.engine().screenWidth();
    view.height = h.engine().screenHeight();
    builder.Build(view);
    // With no vertices the loop below would pass without checking anything.
    ASSERT_FALSE(builder.vertices().empty());
    const Rect r = rect->screenRect();
    for (const engine::UiVertex& v : builder.vertices()) {
        EXPECT_GE(v.x, r.x);
        EXPECT_LE(v.x, r.x + r.width);
    }
}

}  // namespace
