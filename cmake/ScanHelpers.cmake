# SPDX-License-Identifier: MIT
# Shared by the tree scans run as scripts (cmake -P): the lines of files that match a pattern, and
# one failure that names them.

# Appends "<file relative to ROOT>: <line>" to the list named OUT for each line of the files after
# OUT that matches REGEX.
function(scan_lines root regex out)
  set(found ${${out}})
  foreach(f ${ARGN})
    file(STRINGS "${f}" lines REGEX "${regex}")
    foreach(l ${lines})
      file(RELATIVE_PATH rel "${root}" "${f}")
      string(STRIP "${l}" l)
      list(APPEND found "${rel}: ${l}")
    endforeach()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Stops the script with MESSAGE and one indented line per further argument, when there are any.
function(fail_on_found message)
  if(ARGN)
    list(JOIN ARGN "\n  " text)
    message(FATAL_ERROR "${message}:\n  ${text}")
  endif()
endfunction()
