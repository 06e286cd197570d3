// SPDX-License-Identifier: MIT
#pragma once
// A library opened when a feature first needs it rather than at process start, its functions looked
// up by name. It is never closed: TLS stacks and GLib leave handlers behind that must not outlive
// their code, and the loader shares one copy between every opener anyway.

#include <string>

namespace engine {

class SharedLibrary {
public:
    /// Opens `file` now (the loader's search path applies); error() says so when it cannot.
    explicit SharedLibrary(std::string file);

    /// Points `slot` at the function named `symbol`; nullptr when it or the library is missing.
    template <typename Fn>
    void Bind(Fn*& slot, const char* symbol) {
        slot = reinterpret_cast<Fn*>(Find(symbol));
    }

    /// Empty while the library and every bound function were found; else the first failure,
    /// as "<file> cannot be loaded: <why>".
    const std::string& error() const { return error_; }

private:
    void* Find(const char* symbol);
    void Fail(const char* why);

    std::string file_;
    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace engine
