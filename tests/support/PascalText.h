#pragma once
// A counted wide string from UTF-8 test text: the form in which folders and file names reach the program's
// own interfaces.
#include <string>

#include "foundation/text/PascalWString.h"

namespace testsupport {

inline PascalWString pascal(const std::string& utf8) {
    PascalWString text{};
    assignCString(text, utf8.c_str());
    return text;
}

}  // namespace testsupport
