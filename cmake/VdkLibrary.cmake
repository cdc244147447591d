# vdk_library(<name> SOURCES ... [DEPENDS ...])
# One static library per source folder; headers are included as "folder/File.h".
function(vdk_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE vdk_warnings)
  vdk_check_files_alone()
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
# the tests' own code (three quarters of what the build compiles) lightly. The optimisation for debugging
# (-Og) compiles it a fifth faster than -O1 did.
function(vdk_test_code_optimisation target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Og>)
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

# vdk_check_files_alone()
# With VOSTRANDIMEKO_FILES_ALONE, each target of the calling folder gets, once the folder's CMakeLists.txt
# has ended, a twin (<target>_alone) that puts each of its own sources through the compiler's syntax check
# on its own, with the target's libraries, include folders, definitions and options: a file that reads a
# declaration only through the file before it in a unity batch fails here. vdk_library asks for it, so
# every folder of the program is checked. The compiler writes no object in a syntax check;
# cmake/syntax-only-object.sh leaves an empty one, so that a rebuild checks again only the files that
# changed. Generated sources are left out.
function(vdk_check_files_alone)
  get_property(asked DIRECTORY PROPERTY VDK_FILES_ALONE_ASKED)
  if(VOSTRANDIMEKO_FILES_ALONE AND NOT asked)
    set_property(DIRECTORY PROPERTY VDK_FILES_ALONE_ASKED ON)
    # Deferred to the folder's end, in the folder's own scope, where the libraries it found are known.
    cmake_language(DEFER CALL vdk_add_files_alone_checks)
  endif()
endfunction()

function(vdk_add_files_alone_checks)
  get_property(targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    set(own)
    foreach(source IN LISTS sources)
      if(NOT source MATCHES "\\.cpp$")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
      cmake_path(IS_PREFIX PROJECT_BINARY_DIR ${source} generated)
      if(NOT generated)
        list(APPEND own ${source})
      endif()
    endforeach()
    if(NOT own)
      continue()
    endif()
    add_library(${target}_alone OBJECT ${own})
    set_target_properties(${target}_alone PROPERTIES UNITY_BUILD OFF
      CXX_COMPILER_LAUNCHER ${PROJECT_SOURCE_DIR}/cmake/syntax-only-object.sh)
    foreach(property LINK_LIBRARIES INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS)
      get_target_property(value ${target} ${property})
      if(NOT value)
        set(value)
      endif()
      # The sanitizers' options make code, which a syntax check does not: they cost it a fifth of its time.
      list(FILTER value EXCLUDE REGEX "^-f(no-)?sanitize")
      set_property(TARGET ${target}_alone PROPERTY ${property} ${value})
    endforeach()
    target_compile_options(${target}_alone PRIVATE -fsyntax-only)
  endforeach()
endfunction()
