// SPDX-License-Identifier: MIT
// Sanitized builds only: the leak checker's view of the system libraries behind a window.
//
// The GL driver, SDL's video drivers, the desktop bus and the font configuration keep blocks for
// the whole process and never free them. Those reports are suppressed by the
// library that made the block, so a leak of ours is still reported. The driver modules are loaded
// and dropped at run time; a dropped module leaves its blocks with no library name on them, so
// modules stay mapped until the process ends.
#if defined(__SANITIZE_ADDRESS__)
#define ARROWGUARD_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ARROWGUARD_LEAK_CHECKS 1
#endif
#endif

#if defined(ARROWGUARD_LEAK_CHECKS)

extern "C" {

const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libGLdispatch.so\n"
           "leak:libgallium\n"
           "leak:_dri.so\n"
           "leak:libLLVM\n"
           "leak:libSDL2-2.0.so\n"
           "leak:libdbus-1.so\n"
           "leak:libfontconfig.so\n"
           "leak:libX11.so\n"
           "leak:libxcb.so\n";
}

int dlclose(void*) {
    return 0;
}

}  // extern "C"

#endif
