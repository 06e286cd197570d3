// SPDX-License-Identifier: MIT
#include "support/SetenvWatch.h"

#include <dlfcn.h>

#include <atomic>
#include <thread>

namespace {

std::atomic<int> offFirstThread{0};
const std::thread::id firstThread = std::this_thread::get_id();

}  // namespace

// Stands in for the C library's setenv across the whole test program, then calls it.
extern "C" int setenv(const char* name, const char* value, int overwrite) {
    using Setenv = int (*)(const char*, const char*, int);
    static const Setenv next = reinterpret_cast<Setenv>(dlsym(RTLD_NEXT, "setenv"));
    if (std::this_thread::get_id() != firstThread) ++offFirstThread;
    return next(name, value, overwrite);
}

namespace test {

int SetenvCallsOffTheFirstThread() { return offFirstThread.load(); }

}  // namespace test
