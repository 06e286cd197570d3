// SPDX-License-Identifier: MIT
// A stored entry of the preference store, as an edited or damaged save holds it: the decipher, the
// number texts, and the power-up factors and coin balance the game reads from it. Nothing may
// crash; a factor read back is always a finite number (one stored outside the store's 1..2 by other
// means loads as stored, NaN and infinities as 1).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "game/profile/GameSetup.h"
#include "game/profile/PrefsText.h"
#include "game/profile/ProtectedPrefs.h"
#include "platform/prefs.h"
#include "platform/scene.h"

namespace {

const char* const kFactorKeys[] = {"hfactor", "bfactor", "ibfactor", "fbfactor", "ffactor", "efactor"};

void CheckNumberTexts(const std::string& text) {
    if (auto i = PrefsText::ParseInt(text))
        if (PrefsText::ParseInt(PrefsText::IntText(*i)) != i) std::abort();
    if (auto f = PrefsText::ParseFloat(text)) {
        auto back = PrefsText::ParseFloat(PrefsText::FloatText(*f));
        if (!back || std::isfinite(*back) != std::isfinite(*f)) std::abort();
        if (std::isfinite(*f) && std::fabs(*back - *f) > 1e-6f * std::fabs(*f)) std::abort();
    }
}

bool FactorOk(float f) {
    return std::isfinite(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size > 4096) return -1;
    static auto engine = fuzz::StartEngine();
    static GameSetup* setup = GameObject::Create("setup")->AddComponent<GameSetup>();
    const std::string raw(reinterpret_cast<const char*>(data), size);
    CheckNumberTexts(raw);
    if (auto text = ProtectedPrefs::Decipher(raw)) CheckNumberTexts(*text);

    // Half the inputs go in as stored text, half as a deciphered one written the game's way.
    const bool stored = size % 2 == 0;
    for (const char* key : kFactorKeys) {
        if (stored) Prefs().SetString(ProtectedPrefs::StoredName(key), raw, key);
        else ProtectedPrefs::SetString(key, raw);
    }
    setup->Init();
    if (!FactorOk(setup->HealFactor()) || !FactorOk(setup->BombFactor()) || !FactorOk(setup->IcebowFactor()) ||
        !FactorOk(setup->FirebowFactor()) || !FactorOk(setup->FreezFactor()) || !FactorOk(setup->ExploreFactor()))
        std::abort();
    (void)ProtectedPrefs::TryGetInt(kFactorKeys[0]);
    return 0;
}
