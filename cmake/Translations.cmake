# SPDX-License-Identifier: MIT
# The interface's translations: po/LANG.po compiled by msgfmt into
# <build>/locale/LANG/LC_MESSAGES/arrowguard.mo, as an `arrowguard-translations` target.
# The compiled files' list goes into `out_var`.
function(ag_compile_translations out_var)
  find_program(MSGFMT msgfmt REQUIRED)
  file(GLOB po_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/po/*.po")
  set(mo_files "")
  foreach(po ${po_files})
    get_filename_component(lang ${po} NAME_WE)
    set(mo "${CMAKE_BINARY_DIR}/locale/${lang}/LC_MESSAGES/arrowguard.mo")
    add_custom_command(OUTPUT "${mo}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/locale/${lang}/LC_MESSAGES"
      COMMAND ${MSGFMT} --check -o "${mo}" "${po}"
      DEPENDS "${po}" VERBATIM)
    list(APPEND mo_files "${mo}")
  endforeach()
  add_custom_target(arrowguard-translations ALL DEPENDS ${mo_files})
  set(${out_var} ${mo_files} PARENT_SCOPE)
endfunction()
