# SPDX-License-Identifier: MIT
# Keeps the layers honest at compile time: a target guarded here cannot include an engine header or
# a library header. Each forbidden header is mirrored as a one-line stub that stops the compile, in a
# folder searched before every real include path. The math library stays reachable through
# platform/math.h, which opens the gate around its own includes.

# Library header folders the engine wraps, each found by one header inside it.
set(AG_GUARDED_LIBRARY_HEADERS
  SDL2/SDL.h bullet/btBulletCollisionCommon.h recastnavigation/Recast.h sqlite3.h nettle/des.h
  curl/curl.h unicode/utypes.h libnotify/notify.h nlohmann/json.hpp stb/stb_image_write.h
  GLES3/gl3.h GLES2/gl2.h EGL/egl.h GL/gl.h KHR/khrplatform.h glm/glm.hpp)

function(_ag_write_stub file text)
  file(CONFIGURE OUTPUT "${file}" CONTENT "${text}" @ONLY)
endfunction()

function(_ag_stub_text out header reason)
  set(${out} "#pragma GCC system_header\n#error \"${header}: ${reason}\"\n" PARENT_SCOPE)
endfunction()

# glm is the platform's vector type: allowed inside platform/math.h only.
function(_ag_glm_stub_text out header)
  set(${out} "#pragma GCC system_header\n#ifndef ARROWGUARD_PLATFORM_MATH\n#error \"${header}: game code takes vectors and rotations from platform/math.h\"\n#endif\n#include_next <${header}>\n" PARENT_SCOPE)
endfunction()

function(_ag_mirror_library guard marker)
  find_file(_ag_marker_${marker} NAMES ${marker} NO_CACHE)
  set(found "${_ag_marker_${marker}}")
  if(NOT found)
    return()
  endif()
  get_filename_component(markerDir "${marker}" DIRECTORY)
  if(markerDir STREQUAL "")
    # A lone header in the system folder: stub it and its siblings of the same stem.
    get_filename_component(root "${found}" DIRECTORY)
    get_filename_component(stem "${marker}" NAME_WE)
    file(GLOB headers RELATIVE "${root}" "${root}/${stem}*.h")
  else()
    string(REGEX REPLACE "/?${marker}$" "" root "${found}")
    file(GLOB_RECURSE headers RELATIVE "${root}" "${root}/${markerDir}/*")
  endif()
  foreach(h ${headers})
    if(marker MATCHES "^glm/")
      _ag_glm_stub_text(text "${h}")
    else()
      _ag_stub_text(text "${h}" "game code reaches libraries only through src/platform headers")
    endif()
    _ag_write_stub("${guard}/${h}" "${text}")
  endforeach()
endfunction()

# Gives `target` an include folder in which every engine and library header is a stop.
function(ag_guard_layer target)
  set(guard "${CMAKE_BINARY_DIR}/layer-guard")
  file(GLOB_RECURSE engineHeaders CONFIGURE_DEPENDS RELATIVE "${CMAKE_SOURCE_DIR}/src"
       "${CMAKE_SOURCE_DIR}/src/engine/*.h")
  foreach(h ${engineHeaders})
    _ag_stub_text(text "${h}" "game code reaches the engine only through src/platform headers")
    _ag_write_stub("${guard}/${h}" "${text}")
  endforeach()
  foreach(marker ${AG_GUARDED_LIBRARY_HEADERS})
    _ag_mirror_library("${guard}" "${marker}")
  endforeach()
  target_include_directories(${target} BEFORE PRIVATE "${guard}")
endfunction()

# A test that compiles tests/layers/LayerProbe.cpp as game code including `header`: it passes when
# the compiler's output matches `expect`, or with no `expect` when the compile succeeds.
function(ag_add_layer_test name header expect)
  set(probe "ag_layer_probe_${name}")
  add_library(${probe} OBJECT EXCLUDE_FROM_ALL "${CMAKE_SOURCE_DIR}/tests/layers/LayerProbe.cpp")
  target_link_libraries(${probe} PRIVATE ag_platform)
  target_compile_definitions(${probe} PRIVATE "LAYER_PROBE_HEADER=${header}")
  ag_guard_layer(${probe})
  add_test(NAME "Layers.${name}" COMMAND "${CMAKE_COMMAND}" --build "${CMAKE_BINARY_DIR}" --target ${probe})
  set_tests_properties("Layers.${name}" PROPERTIES RESOURCE_LOCK layer_probes)
  if(expect)
    set_tests_properties("Layers.${name}" PROPERTIES PASS_REGULAR_EXPRESSION "${expect}")
  endif()
endfunction()

# Game and platform headers are named from src/ only: a "../" path would reach an engine header
# from beside it, where no include folder can stop it.
function(ag_add_relative_include_test name)
  add_test(NAME "Layers.${name}"
           COMMAND "${CMAKE_COMMAND}" -DROOT=${CMAKE_SOURCE_DIR}/src -DFOLDERS=game,platform
                   -P "${CMAKE_SOURCE_DIR}/cmake/RelativeIncludeScan.cmake")
endfunction()

# The game's folders in their order: each includes only the folders before it (docs/architecture.md).
set(AG_GAME_FOLDER_ORDER profile content enemies powerups player battle menu scenes bot)

# A test that runs cmake/GameFolderOrder.cmake over `root`; with `expect` it passes when the scan's
# output matches it, without it when the scan finds nothing.
function(ag_add_folder_order_test name root expect)
  list(JOIN AG_GAME_FOLDER_ORDER "," order)
  add_test(NAME "Layers.${name}"
           COMMAND "${CMAKE_COMMAND}" -DROOT=${root} -DORDER=${order}
                   -P "${CMAKE_SOURCE_DIR}/cmake/GameFolderOrder.cmake")
  if(expect)
    set_tests_properties("Layers.${name}" PROPERTIES PASS_REGULAR_EXPRESSION "${expect}")
  endif()
endfunction()
