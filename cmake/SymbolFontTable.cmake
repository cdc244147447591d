# Turns the Symbol font's code page, resources/fonts/Symbol.txt, into C++ source at build time.
#   cmake -DTABLE=<Symbol.txt> -DOUTPUT=<file.cpp> -P SymbolFontTable.cmake
# The table gives the bytes 0x20 to 0xFF in order, one a line: "<byte> <code point>" in hexadecimal, or
# "<byte> none" where the font shows nothing; a '#' starts a comment. A malformed table stops the build,
# so that a typo never becomes a wrong character at run time.

if(NOT TABLE OR NOT OUTPUT)
  message(FATAL_ERROR "SymbolFontTable.cmake needs TABLE and OUTPUT")
endif()

file(STRINGS "${TABLE}" lines)
set(expected 32)  # the next byte, as a number
set(units "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "[ \t]*#.*$" "" line "${line}")
  if(line MATCHES "^[ \t]*$")
    continue()
  endif()
  if(NOT line MATCHES "^([0-9A-F][0-9A-F])[ \t]+([0-9A-F][0-9A-F][0-9A-F][0-9A-F]|none)$")
    message(FATAL_ERROR "${TABLE}: malformed line '${line}'")
  endif()
  set(byte "${CMAKE_MATCH_1}")
  set(unit "${CMAKE_MATCH_2}")
  math(EXPR value "0x${byte}")
  if(NOT value EQUAL expected)
    message(FATAL_ERROR "${TABLE}: byte ${byte} out of order")
  endif()
  math(EXPR expected "${expected} + 1")
  if(unit STREQUAL "none")
    set(unit "0000")
  endif()
  string(APPEND units "0x${unit}, ")
  math(EXPR column "${value} % 8")
  if(column EQUAL 7)
    string(APPEND units "\n    ")
  endif()
endforeach()
if(NOT expected EQUAL 256)
  message(FATAL_ERROR "${TABLE}: the bytes 0x20 to 0xFF must all be given")
endif()

file(WRITE "${OUTPUT}" "// Made at build time from resources/fonts/Symbol.txt by cmake/SymbolFontTable.cmake; edit the table there.
#include \"export/SymbolFontTable.h\"

const char16_t kSymbolFontCharacters[kSymbolFontCodes] = {
    ${units}};
")
