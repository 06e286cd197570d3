# SPDX-License-Identifier: MIT
# Run as a script (cmake -DROOT=<src/game> -P): fails naming every static pointer field or variable
# in game code. A process-wide pointer outlives the game that set it and leaks into the next one (a
# test's, or a second run's); the running game's services are reached through GameServices instead.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/ScanHelpers.cmake")
set(found "")
file(GLOB_RECURSE files "${ROOT}/*.h" "${ROOT}/*.cpp")
scan_lines("${ROOT}" "static[ \t]+(inline[ \t]+)?[A-Za-z_:<>0-9]+[ \t]*[*][ \t]*[A-Za-z_0-9]+[ \t]*(=|;)" found ${files})
fail_on_found("game code keeps no process-wide pointer; register with GameServices" ${found})
