#pragma once
// A file name or folder path as the program's own interfaces hold it, from the bytes the file system
// knows it by.
#include <string>

#include "foundation/text/PascalWString.h"
#include "platform/files/FileName.h"

namespace testsupport {

inline PascalWString pascalPath(const std::string& bytes) {
    return makePascal(platform::fileNameFromBytes(bytes));
}

}  // namespace testsupport
