# SPDX-License-Identifier: MIT
# Run as a script (cmake -DROOT=... -DFOLDERS=a,b -P): fails naming every #include that climbs out
# of its folder with "..". Such a path reaches an engine header from game code past the layer
# guard's include folder, which only include paths named from src/ can meet.
include("${CMAKE_CURRENT_LIST_DIR}/ScanHelpers.cmake")
set(found "")
string(REPLACE "," ";" folders "${FOLDERS}")
foreach(folder ${folders})
  file(GLOB_RECURSE files "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  scan_lines("${ROOT}" "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\./" found ${files})
endforeach()
fail_on_found("includes by a relative path climb past the layers; name headers from src/" ${found})
