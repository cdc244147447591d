#pragma once
// The program's version, one number for every place that shows it (--version, the About window). It
// comes from the build: the project's version in the top CMakeLists.txt.

const char* programVersion();
