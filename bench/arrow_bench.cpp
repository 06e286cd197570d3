// SPDX-License-Identifier: MIT
// Arrow hits: the headless frame in which one arrow touches a zombie in a cluster of N frozen
// zombies (a plain hit below eleven colliders around it, a crowd hit above), against the same
// frame with no arrow. Prints the medians and how many arrows the pool ever held.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "BenchGame.h"
#include "engine/core/Engine.h"
#include "game/battle/GameController.h"
#include "game/enemies/Enemy.h"
#include "game/player/Bow.h"
#include "game/player/PlayerController.h"
#include "platform/animation.h"
#include "support/GameControllerProbe.h"

namespace {

using bench::Clock;
using bench::Find;
using bench::Ms;

double Median(std::vector<double> v) { return bench::Percentile(std::move(v), 0.5); }

// Zombies on a ring around `center`, held still and too tough to die during the run.
std::vector<Enemy*> Cluster(Vector3 center, int n) {
    std::vector<Enemy*> out;
    for (int i = 0; i < n; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(std::max(n - 1, 1));
        Vector3 at = i == 0 ? center : center + Vector3(std::cos(a), 0, std::sin(a)) * (1.2f + 0.15f * static_cast<float>(i % 8));
        Enemy* e = Instantiate(Template{"zombie"}, at, Math::Identity())->GetComponent<Enemy>();
        e->SetHealth(1e9f);
        out.push_back(e);
    }
    return out;
}

void Measure(int zombies) {
    {
        bench::Game game("arrow");
        engine::Engine& e = game.engine();
        game.LoadBattle(0);
        GameController* gc = Find<GameController>(e);
        PlayerController* player = Find<PlayerController>(e);
        gc->StartLevel();
        GameControllerProbe::SetWaveCountdown(*gc, 1000);
        player->anim()->SetEnabled(false);  // shots by hand only
        const Vector3 center = player->transform()->position() + Vector3(0, 0, 20);
        std::vector<Enemy*> cluster = Cluster(center, zombies);
        e.RunFrame();
        for (Enemy* z : cluster) z->Freezing(1e6f);
        Transform* far = GameObject::Create("far")->transform();
        far->SetPosition(center + Vector3(0, 0, 50));
        player->Target(far, TargetAction::Add);
        std::vector<double> hit, idle;
        for (int i = 0; i < 200; ++i) {
            player->BowDisable();
            GameObject* arrow = nullptr;
            for (auto& obj : e.objects())
                if (obj->activeSelf() && obj->GetComponent<Bow>()) arrow = obj.get();
            arrow->transform()->SetPositionAndRotation(center + Vector3(0, 1.25f, -0.2f), Math::Identity());
            auto t0 = Clock::now();
            e.RunFrame();
            hit.push_back(Ms(Clock::now() - t0));
            t0 = Clock::now();
            e.RunFrame();
            idle.push_back(Ms(Clock::now() - t0));
        }
        std::printf("%3d zombies: frame with an arrow hit median %.3f ms, without %.3f ms; pool %zu arrow(s)\n",
                    zombies, Median(hit), Median(idle), player->bowStorage().size());
    }
}

}  // namespace

int main() {
    for (int n : {1, 8, 40}) Measure(n);
    return 0;
}
