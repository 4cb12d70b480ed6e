# Writes ${VORKELAN_PACKAGING_OUT}/copyright, the package's copyright file, at
# configure time (again whenever LICENSE changes): LICENSE in Debian's
# machine-readable form (copyright.in), with the holder from LICENSE's
# "Copyright (c) YEAR HOLDER" line and the licence text after that line, each
# line indented by one space and a blank line written " .".
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE VORKELAN_LICENSE_LINES)
set(VORKELAN_COPYRIGHT)
set(VORKELAN_LICENSE_TEXT)
foreach(line IN LISTS VORKELAN_LICENSE_LINES)
  if(line MATCHES "^Copyright \\(c\\) (.+)$")
    set(VORKELAN_COPYRIGHT ${CMAKE_MATCH_1})
  elseif(VORKELAN_COPYRIGHT)
    if(line STREQUAL "")
      set(line ".")
    endif()
    string(APPEND VORKELAN_LICENSE_TEXT " ${line}\n")
  endif()
endforeach()
if(NOT VORKELAN_COPYRIGHT)
  message(FATAL_ERROR "LICENSE has no \"Copyright (c) YEAR HOLDER\" line")
endif()
# The text starts after the blank line that follows the copyright line.
string(REGEX REPLACE "^ \\.\n" "" VORKELAN_LICENSE_TEXT "${VORKELAN_LICENSE_TEXT}")
string(REGEX REPLACE "\n$" "" VORKELAN_LICENSE_TEXT "${VORKELAN_LICENSE_TEXT}")
configure_file(${VORKELAN_PACKAGING_DIR}/copyright.in ${VORKELAN_PACKAGING_OUT}/copyright @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
