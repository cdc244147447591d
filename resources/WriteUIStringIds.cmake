# cmake -DNAMES=<UIStringIds.txt> -DSTRINGS=<english.txt> -DOUTPUT=<UIStringIds.h> -P WriteUIStringIds.cmake
# Writes the header that names the user-interface strings the code uses, after holding the names to the
# string table: each id is one the table has, and no id and no name is given twice. A fault stops the
# build, naming the line of the names. The header is replaced only when what it says changes, so that
# editing a text of the table alone compiles nothing again.
get_filename_component(names_file "${NAMES}" NAME)
get_filename_component(strings_file "${STRINGS}" NAME)

# The ids of the table: a line that starts with a number (after blanks) and then a quoted text.
file(READ "${STRINGS}" strings_source)
string(REGEX MATCHALL "(^|\n)[ \t]*[0-9]+[ \t]+\"" table_lines "${strings_source}")
foreach(table_line IN LISTS table_lines)
  string(REGEX MATCH "[0-9]+" table_id "${table_line}")
  math(EXPR table_id "${table_id}")  # "01234" and "1234" are one id
  set(in_table_${table_id} TRUE)
endforeach()

file(READ "${NAMES}" names_source)
# Comments go first: they may hold what would break the text into lines as a list (a ';').
string(REGEX REPLACE "#[^\n]*" "" names_source "${names_source}")
string(REGEX REPLACE "\r?\n" ";" names_lines "${names_source}")
set(constants "")
set(named "")
set(line_number 0)
foreach(line IN LISTS names_lines)
  math(EXPR line_number "${line_number} + 1")
  if(line MATCHES "^[ \t]*$")
    continue()
  endif()
  if(NOT line MATCHES "^[ \t]*([0-9]+)[ \t]+(k[A-Z][A-Za-z0-9]*)[ \t]*$")
    message(FATAL_ERROR "${names_file} line ${line_number}: not an id and a name (kSomething): '${line}'")
  endif()
  set(name "${CMAKE_MATCH_2}")
  math(EXPR id "${CMAKE_MATCH_1}")
  if(id GREATER 65535)
    message(FATAL_ERROR "${names_file} line ${line_number}: ${id} is past the last string id, 65535")
  endif()
  if(NOT in_table_${id})
    message(FATAL_ERROR "${names_file} line ${line_number}: ${strings_file} has no string ${id} (${name})")
  endif()
  if(DEFINED name_of_${id})
    message(FATAL_ERROR "${names_file} line ${line_number}: ${id} is named twice, ${name_of_${id}} and ${name}")
  endif()
  if(DEFINED id_of_${name})
    message(FATAL_ERROR "${names_file} line ${line_number}: ${name} names two strings, ${id_of_${name}} and ${id}")
  endif()
  set(name_of_${id} "${name}")
  set(id_of_${name} "${id}")
  string(APPEND constants "constexpr std::uint16_t ${name} = ${id};\n")
  string(APPEND named "    {\"${name}\", ${name}},\n")
endforeach()
if(named STREQUAL "")
  message(FATAL_ERROR "${names_file} names no string")
endif()

set(header "// Generated at build time from resources/${names_file}; edit that file, not this one.
#pragma once
// The user-interface strings the code uses, by name. The text of each is in resources/strings/${strings_file}
// under its id (and in a language file under the same id).
#include <cstdint>

namespace uistring {

${constants}
// Every name above with its string, in the order of ${names_file}.
struct NamedString {
    const char* name;
    std::uint16_t id;
};
inline constexpr NamedString kNamedStrings[] = {
${named}};

}  // namespace uistring
")
file(WRITE "${OUTPUT}.new" "${header}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
