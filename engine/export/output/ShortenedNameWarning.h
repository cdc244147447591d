#pragma once
// The warning of a file whose output's name would pass what a file name may be (FileNameFit.h): the
// naming rule cut the end of its base, so the output is not found by its input's name, and the file tells
// the name it was written under. A workbook's folder of sheets is told by the folder's name.
#include "foundation/text/PascalWString.h"

class FileWarnings;

// Adds to the warnings the one line that names the output as it was written.
void warnOutputNameShortened(FileWarnings& warnings, const PascalWString& written);
