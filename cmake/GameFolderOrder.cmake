# SPDX-License-Identifier: MIT
# Run as a script (cmake -DROOT=<src/game> -DORDER=a,b,c -P): fails naming every #include of a game
# folder that stands below the including folder in ORDER, and every folder ORDER leaves out. A folder
# includes only the folders before it, so the folders cannot include each other in a circle.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/ScanHelpers.cmake")
string(REPLACE "," ";" order "${ORDER}")
set(found "")

file(GLOB entries RELATIVE "${ROOT}" "${ROOT}/*")
foreach(e ${entries})
  if(IS_DIRECTORY "${ROOT}/${e}" AND NOT e IN_LIST order)
    list(APPEND found "${e}/: a folder with no place in the order")
  endif()
endforeach()

foreach(folder ${order})
  list(FIND order "${folder}" own)
  file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(f ${files})
    file(STRINGS "${ROOT}/${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"game/[^/\"]+/")
    foreach(l ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"game/([^/\"]+)/.*" "\\1" target "${l}")
      list(FIND order "${target}" other)
      if(other GREATER own OR other EQUAL -1)
        string(STRIP "${l}" l)
        list(APPEND found "${f}: ${l} (${target} is not before ${folder})")
      endif()
    endforeach()
  endforeach()
endforeach()

fail_on_found("game folders include only the folders before them (${ORDER})" ${found})
