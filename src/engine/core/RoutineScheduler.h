// SPDX-License-Identifier: MIT
#pragma once
// Owns started routines and resumes those whose wait is over, once a frame, in start order.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/routine.h"

class Component;

namespace engine {

class RoutineScheduler {
public:
    ~RoutineScheduler();
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    void ResumeDue(std::int64_t frame, double time);
    size_t LiveCount() const;

private:
    struct Entry {
        std::uint64_t id = 0;
        const Component* owner = nullptr;
        Routine::Handle handle;
        bool running = false;
        bool cancelled = false;
    };
    void Resume(Entry& entry);
    void Release(Entry& entry);
    void LogFailure(const Entry& entry);
    static bool Due(const RoutineWait& wait, std::int64_t frame, double time);

    std::vector<std::unique_ptr<Entry>> entries_;
    std::uint64_t nextId_ = 1;
    int passDepth_ = 0;
};

}  // namespace engine
