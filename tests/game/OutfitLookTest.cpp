// SPDX-License-Identifier: MIT
// The seven outfits seen in a real window (SDL's offscreen driver): each one changes how the archer
// looks from the fight camera's angle, and no two look alike.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/Setup.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "game/player/PlayerController.h"
#include "game/scenes/ArcherBuilder.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "support/Harness.h"
#include "support/OffscreenTest.h"

namespace {

class OutfitLookTest : public test::OffscreenTest {
protected:
    // Close behind and above the archer, 45 degrees down like the fight view.
    void Load() {
        SceneManager::RegisterScene(0, "outfits", [this] {
            return std::vector<SceneStep>{[this] {
                GameObject::Create("Sun")->AddComponent<Light>()->transform()->SetRotation(Math::Euler(55, -30, 0));
                GameObject* cam = GameObject::Create("Main Camera");
                cam->tag = "MainCamera";
                cam->transform()->SetPositionAndRotation({0, 4.2f, -3.0f}, Math::Euler(45, 0, 0));
                cam->AddComponent<Camera>();
                GameObject* floor = GameObject::Create("Floor");
                floor->transform()->SetPosition({0, -0.5f, 0});
                floor->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
                player_ = BuildArcher(LoadOutfits(), nullptr);
            }};
        });
        engine_->LoadSceneImmediately(0);
        engine_->RunFrame();
    }
    engine::Image8 Wear(int outfit) {
        for (auto& skin : player_->skins())
            for (GameObject* part : skin.clothes) part->SetActive(false);
        player_->SetCurrentSkin(outfit);
        player_->WeaponChange();
        engine_->RunFrame();
        return engine_->GetSystem<engine::RenderSystem>()->Capture();
    }

    PlayerController* player_ = nullptr;
};

// Mean absolute difference of the colour channels over the archer's part of the screen.
double Difference(const engine::Image8& a, const engine::Image8& b) {
    double sum = 0;
    int n = 0;
    for (int y = a.height / 4; y < a.height * 3 / 4; ++y)
        for (int x = a.width / 4; x < a.width * 3 / 4; ++x) {
            size_t i = (static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x)) * 4;
            for (int c = 0; c < 3; ++c) sum += std::abs(a.rgba[i + c] - b.rgba[i + c]);
            n += 3;
        }
    return sum / n;
}

TEST_F(OutfitLookTest, EveryOutfitLooksDifferentFromEveryOther) {
    Load();
    std::vector<engine::Image8> looks;
    for (int i = 0; i < static_cast<int>(player_->skins().size()); ++i) looks.push_back(Wear(i));
    ASSERT_EQ(looks.size(), 7u);
    for (size_t i = 0; i < looks.size(); ++i)
        for (size_t j = i + 1; j < looks.size(); ++j)
            EXPECT_GT(Difference(looks[i], looks[j]), 5.0) << "outfits " << i << " and " << j;
}

// Clothes hang from coloured parts (a tunic on the green body) and keep their own colour; the
// model's mesh-less root still tints every part (the frozen look).
TEST_F(OutfitLookTest, ClothesKeepTheirColourAndTheRootTintReachesThem) {
    Load();
    // The knight's steel tunic (the gift outfit).
    GameObject* tunic = player_->skins()[6].clothes[0];
    ASSERT_EQ(tunic->name, "Tunic3");
    Wear(6);
    Vector3 s = Camera::main()->WorldToScreenPoint(tunic->transform()->position());
    auto pixel = [&](const engine::Image8& img) {
        int x = static_cast<int>(s.x), y = img.height - 1 - static_cast<int>(s.y);
        size_t i = (static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4;
        return Vector3(img.rgba[i], img.rgba[i + 1], img.rgba[i + 2]);
    };
    Vector3 steel = pixel(Wear(6));
    EXPECT_GT(steel.r, 110);
    EXPECT_LT(std::abs(steel.g - steel.r), 25) << "not tinted green by the body";
    GameObject* model = player_->transform()->Find("archer")->gameObject();
    model->GetComponent<MeshRenderer>()->SetMaterial({"Frozen", {0.5f, 0.8f, 1.0f, 1.0f}});
    Vector3 frozen = pixel(Wear(6));
    EXPECT_GT(frozen.b - frozen.r, 30);
}

}  // namespace
