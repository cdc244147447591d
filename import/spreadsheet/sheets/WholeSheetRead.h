#pragma once
// A sheet the scanner gives up on (SheetScanner.h) is read whole for the parser after all. Read as a
// stream, a sheet keeps to no size of its own; read whole it becomes one block, and is held to the size any
// part read whole may have (PartSizeLimits.h), as the zip bomb it could be would otherwise fill memory.
#include <string>

#include "package/PartByteStream.h"

// The rest of the sheet's stream in one piece. A sheet past largestPartReadWhole() raises CFail
// CUnzipper::kRefusedForSize as soon as that much has been read, and is told as a part too large.
std::string readSheetPartWhole(PartByteStream& stream);
