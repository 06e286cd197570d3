// SPDX-License-Identifier: MIT
#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

#include <utility>

namespace engine {

SharedLibrary::SharedLibrary(std::string file) : file_(std::move(file)) {
    // Local: its symbols stay out of the process's global scope, where they could shadow others.
    handle_ = dlopen(file_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) Fail(dlerror());
}

void* SharedLibrary::Find(const char* symbol) {
    if (!handle_) return nullptr;
    dlerror();
    void* address = dlsym(handle_, symbol);
    if (!address) Fail(dlerror());
    return address;
}

void SharedLibrary::Fail(const char* why) {
    if (!error_.empty()) return;
    error_ = file_ + " cannot be loaded: " + (why ? why : "unknown reason");
}

}  // namespace engine
