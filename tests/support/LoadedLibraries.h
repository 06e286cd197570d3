// SPDX-License-Identifier: MIT
#pragma once
// Whether a shared library is mapped into this process. Under ctest each test runs in a process of
// its own, so a library opened on first use shows here only once that test used it.

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace test {

inline bool LibraryLoaded(std::string_view name) {
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find(name) != std::string::npos;
}

}  // namespace test
