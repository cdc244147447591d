# What makes a build from a fresh clone take minutes rather than a quarter of an hour. Measured on the
# whole Debug build (tests included): three quarters of the compiler's time went to the test files, and of
# each test file's time about half to compiling again the GoogleTest and standard-library templates every
# other file compiles too; linking a test program with the default linker took seconds, with lld a fifth
# of that.

# A target's files compile in batches, each batch one compiler run (a unity build): the headers every file
# includes (the standard library, libxml2, GoogleTest) are read, and their templates instantiated and
# compiled, once a batch instead of once a file. Files keep their file-local names apart (a name two files
# define alike goes to a shared header), so any batching compiles; VOSTRANDIMEKO_UNITY_BATCH=0 puts each
# target in one batch, which shows every clash at once.
option(VOSTRANDIMEKO_UNITY "Compile each target's files in batches (unity builds)" ON)
set(VOSTRANDIMEKO_UNITY_BATCH 8 CACHE STRING "Files in one unity batch (0: a target's files in one batch)")
# A batch hides a file that reads a declaration only through the file before it, until a new file shifts
# the batches. VOSTRANDIMEKO_FILES_ALONE (the sanitizer build's) finds such a file at once: each of the
# program's own files also goes through the compiler's syntax check alone (-fsyntax-only: the whole front
# end, templates instantiated, no code made), for two thirds of the cost of compiling it alone, while the
# objects the programs link come from the batches. Those start faster: the sanitized programs start
# thousands of times a run, and files compiled one by one gave them more than twice the data that the
# sanitizers set up and scan at every start and end. VOSTRANDIMEKO_UNITY_PROGRAM=OFF compiles each of the
# program's files alone for real; the test programs, three quarters of the build, stay in batches.
option(VOSTRANDIMEKO_UNITY_PROGRAM "Batch the program's own files too (OFF: each compiles alone)" ON)
option(VOSTRANDIMEKO_FILES_ALONE "Check that each of the program's own files compiles alone (syntax only)" OFF)
if(VOSTRANDIMEKO_UNITY)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${VOSTRANDIMEKO_UNITY_BATCH})
  if(VOSTRANDIMEKO_UNITY_PROGRAM)
    set(CMAKE_UNITY_BUILD ON)
  endif()
endif()

# The test programs and benchmarks are batched whenever unity builds are on.
macro(vdk_batch_test_programs)
  if(VOSTRANDIMEKO_UNITY)
    set(CMAKE_UNITY_BUILD ON)
  endif()
endmacro()

# ccache, when it is installed, makes a rebuild of unchanged batches a copy. It is never required.
option(VOSTRANDIMEKO_CCACHE "Compile through ccache when it is installed" ON)
if(VOSTRANDIMEKO_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(VDK_CCACHE ccache)
  if(VDK_CCACHE)
    # Files compiled with a precompiled header are cached only when ccache is told to trust it.
    set(launcher ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros ${VDK_CCACHE})
    set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
  endif()
endif()

# lld links the test programs several times faster than the default linker; the default stays where lld
# is missing or the compiler cannot use it.
option(VOSTRANDIMEKO_LLD "Link with lld when it is installed" ON)
if(VOSTRANDIMEKO_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld VDK_HAS_LLD)
  if(VDK_HAS_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
