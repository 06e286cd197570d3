// SPDX-License-Identifier: MIT
// arrowguard-killtest: the save against SIGKILL. Each round a writer process starts the game's
// store in DIR and makes numbered writes through the game's profile (coins, upgrades, outfits),
// reporting each one once its call has returned; it is killed with SIGKILL at a random moment, in
// its start or among the writes. A checker process then starts the store again the way the game does
// and must find every reported write; the one in flight has landed whole or not at all.
// Usage: arrowguard-killtest DIR [kills (1000)] [seed (1)]. Prints the figures; exit 1 on a loss.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include "SaveModel.h"
#include "engine/Setup.h"
#include "engine/core/Engine.h"
#include "game/profile/ProtectedPrefs.h"
#include "game/scenes/ProfileObjects.h"
#include "platform/scene.h"

namespace {

namespace fs = std::filesystem;

// The game's store in `dir` with the profile services of a scene, started as at a game start.
std::unique_ptr<engine::Engine> StartGame(const fs::path& dir) {
    engine::EngineOptions o;
    o.headless = true;
    o.seed = 1;
    o.dataDir = dir;
    o.logToStderr = false;
    auto e = std::make_unique<engine::Engine>(o);
    engine::InstallSystems(*e);
    e->RegisterScene(0, "profile", [] { return std::vector<SceneStep>{AddProfileServices}; });
    e->LoadSceneImmediately(0);
    e->RunFrame();  // the profile's Start reads the balance
    return e;
}

[[noreturn]] void Writer(const fs::path& dir, std::int64_t first, int ackFd) {
    auto game = StartGame(dir);
    for (std::int64_t n = first;; ++n) {
        MakeWrite(n);
        if (write(ackFd, &n, sizeof n) != sizeof n) _exit(3);
        if (n % 97 == 0) ProtectedPrefs::Save();  // a checkpoint now and then, as on pause
    }
}

// Exit 0: every reported write is there; the state found goes back through `stateFd`.
[[noreturn]] void Checker(const fs::path& dir, const SaveState& before, const SaveState& after, int stateFd) {
    auto game = StartGame(dir);
    SaveState found = ReadBack();
    if (write(stateFd, &found, sizeof found) != sizeof found) _exit(3);
    game.reset();
    // The write in flight at the kill has landed whole or not at all.
    if (found != before && found != after) {
        std::cerr << "found " << Describe(found) << "\nbefore " << Describe(before) << "\nafter " << Describe(after) << "\n";
        _exit(1);
    }
    _exit(0);
}

struct Figures {
    int kills = 0;
    int killedInStart = 0;  // no write reported yet
    std::int64_t reported = 0;
    int inFlightLanded = 0;
    int losses = 0;
    double seconds = 0;
};

int Wait(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: arrowguard-killtest DIR [kills] [seed]\n";
        return 2;
    }
    const fs::path dir = argv[1];
    const int kills = argc > 2 ? std::atoi(argv[2]) : 1000;
    std::mt19937_64 random(argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1);
    std::uniform_int_distribution<int> delayUs(0, 250'000);
    fs::create_directories(dir);

    SaveState confirmed;
    std::int64_t next = 0;
    Figures f;
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < kills; ++round) {
        int acks[2], states[2];
        if (pipe(acks) != 0 || pipe(states) != 0) return 3;
        pid_t writer = fork();
        if (writer == 0) {
            close(acks[0]);
            Writer(dir, next, acks[1]);
        }
        close(acks[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        kill(writer, SIGKILL);
        Wait(writer);
        std::int64_t last = next - 1, n = 0;
        while (read(acks[0], &n, sizeof n) == sizeof n) last = n;
        close(acks[0]);

        SaveState before = confirmed;
        for (std::int64_t w = next; w <= last; ++w) ApplyWrite(w, before);
        SaveState after = before;
        ApplyWrite(last + 1, after);
        pid_t checker = fork();
        if (checker == 0) {
            close(states[0]);
            Checker(dir, before, after, states[1]);
        }
        close(states[1]);
        SaveState found;
        const bool got = read(states[0], &found, sizeof found) == sizeof found;
        close(states[0]);
        const int status = Wait(checker);
        ++f.kills;
        f.killedInStart += last < next;
        f.reported += last - next + 1;
        if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            ++f.losses;
            std::cerr << "round " << round << ": a reported write is missing (writes " << next << ".." << last << ")\n";
            if (!got) return 1;
        } else {
            f.inFlightLanded += found != before;
        }
        confirmed = found;
        next = last + 2;  // write last+1 is settled by what was found
    }
    f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "kills " << f.kills << ", killed before the first write " << f.killedInStart
              << ", writes reported " << f.reported << ", in-flight writes found landed " << f.inFlightLanded
              << ", reported writes lost " << f.losses << ", " << f.seconds << " s\n";
    return f.losses == 0 ? 0 : 1;
}
