// SPDX-License-Identifier: MIT
#pragma once
// Counts the setenv calls this test program makes from any thread but the first. glibc's setenv may
// move the environment while another thread's getenv walks it, so only the first thread, before it
// starts others, may change it.

namespace test {

int SetenvCallsOffTheFirstThread();

}  // namespace test
