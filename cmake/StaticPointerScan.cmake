# SPDX-License-Identifier: MIT
# Run as a script (cmake -DROOT=<src/game> -P): fails naming every static pointer field or variable
# in game code. A process-wide pointer outlives the game that set it and leaks into the next one (a
# test's, or a second run's); the running game's services are reached through GameServices instead.
cmake_minimum_required(VERSION 3.25)
set(found "")
file(GLOB_RECURSE files "${ROOT}/*.h" "${ROOT}/*.cpp")
foreach(f ${files})
  file(STRINGS "${f}" lines REGEX "static[ \t]+(inline[ \t]+)?[A-Za-z_:<>0-9]+[ \t]*[*][ \t]*[A-Za-z_0-9]+[ \t]*(=|;)")
  foreach(l ${lines})
    file(RELATIVE_PATH rel "${ROOT}" "${f}")
    string(STRIP "${l}" l)
    list(APPEND found "${rel}: ${l}")
  endforeach()
endforeach()
if(found)
  list(JOIN found "\n  " text)
  message(FATAL_ERROR "game code keeps no process-wide pointer; register with GameServices:\n  ${text}")
endif()
