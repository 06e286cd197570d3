# SPDX-License-Identifier: MIT
# Run as a script (cmake -DROOT=... -DFOLDERS=a,b -P): fails naming every #include that climbs out
# of its folder with "..". Such a path reaches an engine header from game code past the layer
# guard's include folder, which only include paths named from src/ can meet.
set(found "")
string(REPLACE "," ";" folders "${FOLDERS}")
foreach(folder ${folders})
  file(GLOB_RECURSE files "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(f ${files})
    file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\./")
    foreach(l ${lines})
      file(RELATIVE_PATH rel "${ROOT}" "${f}")
      string(STRIP "${l}" l)
      list(APPEND found "${rel}: ${l}")
    endforeach()
  endforeach()
endforeach()
if(found)
  list(JOIN found "\n  " text)
  message(FATAL_ERROR "includes by a relative path climb past the layers; name headers from src/:\n  ${text}")
endif()
