# SPDX-License-Identifier: MIT
# The browser build: the same game and engine compiled with Emscripten to WebAssembly and WebGL 2,
# with web implementations where the desktop's library or system service has no browser
# counterpart (src/engine/web). The libraries come from scripts/web-libs.sh, built from Debian's
# source packages; ARROWGUARD_WEB_PREFIX names where they were installed. The page (index.html,
# the loader script, the game and its packaged content) lands in <build>/www.

set(ARROWGUARD_WEB_PREFIX "" CACHE PATH "Where scripts/web-libs.sh installed the web libraries")
if(NOT EXISTS "${ARROWGUARD_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "ARROWGUARD_WEB_PREFIX (${ARROWGUARD_WEB_PREFIX}) holds no web libraries: run scripts/web.sh")
endif()
set(P "${ARROWGUARD_WEB_PREFIX}")

# Exceptions carry start-up and data errors, as on the desktop.
add_compile_options(-fexceptions -O2 -Wno-deprecated-experimental-coroutine -Wno-unknown-warning-option)
include_directories(BEFORE SYSTEM src/engine/web/compat)
add_link_options(-fexceptions -O2)

add_library(ag_web_libs INTERFACE)
target_include_directories(ag_web_libs SYSTEM INTERFACE "${P}/include" "${P}/include/SDL2" "${P}/include/freetype2"
                           "${P}/include/bullet")
target_link_libraries(ag_web_libs INTERFACE
  "${P}/lib/libfreetype.a" "${P}/lib/libSDL2.a"
  "${P}/lib/libBulletCollision.a" "${P}/lib/libLinearMath.a"
  "${P}/lib/libsqlite3.a" "${P}/lib/libnettle.a")

add_library(ag_platform INTERFACE)
target_include_directories(ag_platform INTERFACE src)
target_include_directories(ag_platform SYSTEM INTERFACE "${P}/include")

# The engine as on the desktop, less what the browser does its own way: threads (the page has one),
# loading libraries by name (FreeType is linked), libcurl, libnotify, ICU and Recast/Detour.
file(GLOB_RECURSE WEB_ENGINE_SOURCES CONFIGURE_DEPENDS src/engine/*.cpp)
list(FILTER WEB_ENGINE_SOURCES EXCLUDE REGEX
  "/src/engine/(navigation/(BuildAhead|Crowd|NavMeshBuild|NavigationSystem|SurfaceGeometry|SurfaceRegions)|http/HttpWorker|notifications/DesktopNotifier|clock/(CultureDates|DatesModule|IcuDates)|window/(OpeningScreen|DesktopModule)|audio/AudioStarter|core/(SharedLibrary|ModuleFile)|ui/FontLibrary)\\.cpp$")
add_library(ag_engine STATIC ${WEB_ENGINE_SOURCES})
target_include_directories(ag_engine PUBLIC src)
target_include_directories(ag_engine SYSTEM PRIVATE "${P}/include/stb")
target_compile_definitions(ag_engine PRIVATE ARROWGUARD_CONTENT_DIR="/data" ARROWGUARD_INSTALLED_CONTENT="data"
                                             ARROWGUARD_INSTALLED_MODULE="." ARROWGUARD_INSTALLED_LOCALE="locale"
                                             ARROWGUARD_PACKAGED_LOCALE="/locale"
                                             ARROWGUARD_VERSION="${PROJECT_VERSION}"
                                             ARROWGUARD_APP_ID="${ARROWGUARD_APP_ID}" ARROWGUARD_WEB=1)
target_link_libraries(ag_engine PUBLIC ag_platform PRIVATE ag_web_libs)

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS src/game/*.cpp)
add_library(ag_game STATIC ${GAME_SOURCES})
target_link_libraries(ag_game PUBLIC ag_platform)

file(GLOB APP_SOURCES CONFIGURE_DEPENDS src/app/*.cpp)
list(REMOVE_ITEM APP_SOURCES ${CMAKE_SOURCE_DIR}/src/app/main.cpp ${CMAKE_SOURCE_DIR}/src/app/LeakChecks.cpp)
add_library(ag_app STATIC ${APP_SOURCES})
target_link_libraries(ag_app PUBLIC ag_game ag_engine)

set(WWW "${CMAKE_BINARY_DIR}/www")
file(MAKE_DIRECTORY "${WWW}")

# The content and the two fonts, packaged into arrowguard.data and unpacked into the page's memory
# file system at the places the desktop build looks.
set(FONT_DIR /usr/share/fonts/truetype/dejavu)
foreach(f DejaVuSans.ttf DejaVuSans-Bold.ttf)
  if(NOT EXISTS "${FONT_DIR}/${f}")
    message(FATAL_ERROR "${FONT_DIR}/${f} is missing: install fonts-dejavu-core")
  endif()
endforeach()
file(GLOB_RECURSE WEB_CONTENT CONFIGURE_DEPENDS data/*)

# The interface's translations, compiled as on the desktop and packaged at /locale: the page's LANG
# is the browser's first language, so the game speaks it where a catalogue exists.
include(cmake/Translations.cmake)
ag_compile_translations(MO_FILES)

add_executable(arrowguard src/app/web/WebMain.cpp)
target_link_libraries(arrowguard PRIVATE ag_app ag_web_libs)
set_target_properties(arrowguard PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${WWW}" SUFFIX ".js"
                      LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/pre.js;${CMAKE_SOURCE_DIR}/web/dates.js;${WEB_CONTENT};${MO_FILES}")
add_dependencies(arrowguard arrowguard-translations)
target_link_options(arrowguard PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sFETCH=1 -lidbfs.js -sENVIRONMENT=web -sEXIT_RUNTIME=0
  "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency','UTF8ToString']"
  "-sEXPORTED_FUNCTIONS=['_main','_arrowguard_shown_texts','_arrowguard_drawn_texts']"
  "--pre-js=${CMAKE_SOURCE_DIR}/web/pre.js" "--pre-js=${CMAKE_SOURCE_DIR}/web/dates.js"
  "--preload-file=${CMAKE_SOURCE_DIR}/data@/data"
  "--preload-file=${CMAKE_BINARY_DIR}/locale@/locale"
  "--preload-file=${FONT_DIR}/DejaVuSans.ttf@${FONT_DIR}/DejaVuSans.ttf"
  "--preload-file=${FONT_DIR}/DejaVuSans-Bold.ttf@${FONT_DIR}/DejaVuSans-Bold.ttf")

# The page around the game: written here, not by emcc (whose page step fails on this toolchain).
add_custom_command(TARGET arrowguard POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/web/index.html" "${WWW}/index.html"
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/web/page.js" "${WWW}/page.js"
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/data/icons" "${WWW}/icons")
