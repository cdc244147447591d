# vdk_library(<name> SOURCES ... [DEPENDS ...])
# One static library per source folder; headers are included as "folder/File.h".
function(vdk_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE vdk_warnings)
endfunction()

# vdk_test(<folder> SOURCES ... DEPENDS ...)
# One test executable per folder, every test labelled with the folder's name.
function(vdk_test folder)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  set(target ${folder}_tests)
  # Every test program answers the folders its tests point elsewhere (tests/support/ReplacedFolders.h).
  add_executable(${target} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/ReplacedFolders.cpp)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_DEPENDS} vdk_test_support vdk_test_main GTest::gmock vdk_warnings)
  target_compile_definitions(${target} PRIVATE
    VDK_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data/${folder}"
    VDK_RUNTIME_DIR="${VDK_RUNTIME_DIR}")
  vdk_precompile_test_headers(${target})
  vdk_discover_tests(${target} ${folder})
endfunction()

# vdk_discover_tests(<target> <label> [<property> <value>]...)
# One CTest test for each test the built program lists, so a new test or test file needs no list edit.
# A test that skipped itself exits 77 (tests/support/TestMain.cpp), as does a program that could not run
# at all (the window tests without an X server): both are reported skipped. (GoogleTest's discovery also
# reads a skip from the output; harmless here, as each CTest test runs one test, so no skip hides a
# failure beside it.) A parameterised test is named as GoogleTest names it (Prefix/Suite.Test/Name), without
# the value GoogleTest prints beside it: a value without a printer prints as its bytes, pointers among them,
# which change from build to build, and CTest keeps each test's time under its name.
function(vdk_discover_tests target label)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       PROPERTIES LABELS ${label} SKIP_RETURN_CODE 77 ${ARGN})
endfunction()

# Every .cpp of a folder belongs to its library (or its test program); new files need no list edit.
function(vdk_sources out dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# Every .cpp of a folder and of its subfolders (a folder that keeps one format per subfolder).
function(vdk_tree_sources out dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# vdk_declared_suites(<out> <file>...)
# The suites the files declare (their TEST, TEST_F, TEST_P and TYPED_TEST lines), each once. Editing one of
# the files configures the build again, so a suite added to a file is found at the next build.
function(vdk_declared_suites out)
  set(declaration "^[ \t]*(TYPED_TEST|TEST_F|TEST_P|TEST)[ \t]*\\([ \t]*([A-Za-z0-9_]+)")
  set(suites)
  foreach(file IN LISTS ARGN)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    file(STRINGS ${file} lines REGEX "${declaration}")
    foreach(line IN LISTS lines)
      string(REGEX MATCH "${declaration}" ignored "${line}")
      list(APPEND suites ${CMAKE_MATCH_2})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES suites)
  set(${out} ${suites} PARENT_SCOPE)
endfunction()

# vdk_oracle_test(<folder> SOURCES ... DEPENDS ...)
# Oracle tests have outside programs (LibreOffice, pandoc) read what we write. They get a program of their
# own, <folder>_oracle_tests, and one CTest test for each suite its files declare, named after the suite
# and labelled "oracle" besides the folder's label, so that LibreOffice starts once for a suite and the
# group can be run or left out. The program exits 77 (reported skipped) only when no test of the suite
# failed and none passed; it names every test that skipped, with its reason.
function(vdk_oracle_test folder)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  set(target ${folder}_oracle_tests)
  add_executable(${target} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/ReplacedFolders.cpp)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_DEPENDS} vdk_test_support vdk_test_main vdk_warnings)
  target_compile_definitions(${target} PRIVATE
    VDK_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data/${folder}"
    VDK_RUNTIME_DIR="${VDK_RUNTIME_DIR}")
  vdk_precompile_test_headers(${target})
  vdk_declared_suites(suites ${ARG_SOURCES})
  foreach(suite IN LISTS suites)
    # The plain, parameterised (Prefix/Suite.Test/N) and typed (Suite/N.Test) tests of the suite.
    add_test(NAME ${suite} COMMAND ${target} "--gtest_filter=${suite}.*:*/${suite}.*:${suite}/*")
    # LibreOffice takes seconds for a suite: the suites start first, so the longest does not end the run alone.
    set_tests_properties(${suite} PROPERTIES LABELS "${folder};oracle" SKIP_RETURN_CODE 77 COST 100)
  endforeach()
endfunction()

# GoogleTest's headers cost each test file more to read than most tests cost to compile; a test program
# reads them once, as a precompiled header, for all of its files. Under g++ the test programs share one
# (made for the tests' main, vdk_test_main): g++ accepts a header precompiled without the test programs'
# own VDK_ definitions, which it never reads. clang refuses such a header, so there each makes its own.
# vdk_precompile_test_headers(<target> [OWN]): OWN makes the target a header of its own, as the window
# tests need: they read the toolkit's definitions (large-file offsets among them), which change what the
# standard headers declare.
function(vdk_precompile_test_headers target)
  cmake_parse_arguments(ARG "OWN" "" "" ${ARGN})
  vdk_test_code_optimisation(${target})
  if(NOT ARG_OWN AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND TARGET vdk_test_main)
    target_precompile_headers(${target} REUSE_FROM vdk_test_main)
  else()
    target_precompile_headers(${target} PRIVATE <gtest/gtest.h> <gmock/gmock.h> <string> <vector> <memory> <filesystem>)
  endif()
  vdk_quiet_string_join_warnings(${target})
endfunction()

# The optimised build tests the program as it ships: the libraries and the program are optimised fully,
# the tests' own code (three quarters of what the build compiles) lightly, which halves its compile time.
function(vdk_test_code_optimisation target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-O1>)
endfunction()

# g++ 12's optimiser takes some of its own library's string joins ("literal" + std::string&&, inlined)
# for copies or reads past an object's end, or overlapping ones (GCC bugs 105329, 105651). Tests build their inputs
# by such joins throughout; the program's own code keeps every warning.
function(vdk_quiet_string_join_warnings target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread -Wno-restrict)
  endif()
endfunction()

# vdk_program(<name> <source>...)
# The program, or a variant of it (seeded, or with the tests' seams): the application library behind an
# entry. It loads its desktop window system at run time from the module beside it (so a conversion never
# loads the toolkit) and exports its symbols, which the module calls instead of carrying copies of them.
function(vdk_program name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE vdk_app vdk_desktop_loader vdk_warnings)
  set_target_properties(${name} PROPERTIES ENABLE_EXPORTS ON)
  vdk_run_time_needs(${name} vostrandimeko-desktop)
endfunction()

# vdk_run_time_needs(<target> <other>...)
# The target runs the others (the program a test starts, the module the program loads): they are built
# before the target is linked, while the target's own files compile alongside them. (add_dependencies
# would hold back every compile of the target until the others were linked, which put the largest test
# program's compiles after the whole program.)
function(vdk_run_time_needs target)
  foreach(other IN LISTS ARGN)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS $<TARGET_FILE:${other}>)
  endforeach()
endfunction()
