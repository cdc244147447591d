#pragma once
// The kinds of file the File menu's Open chooser offers (app/ReadableKinds.h): every kind the program
// reads together, then each family alone, then all files (an importer looks at what a file holds, not at its name, so a document
// named otherwise can still be chosen).
#include <vector>

#include "platform/windows/WindowSystem.h"

std::vector<platform::FileTypeFilter> openChooserFilters();
