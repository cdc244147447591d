#pragma once
// The braces of RTF, escaped ones aside (picture data holds none as hexadecimal): the depth at the end,
// and the lowest depth met before the last byte other than line breaks.
#include <algorithm>
#include <cstddef>
#include <string>

namespace testsupport {

struct BraceDepths {
    int atEnd = 0;
    int lowestInside = 0;
};

inline BraceDepths braceDepths(const std::string& rtf) {
    BraceDepths depths;
    int depth = 0;
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        if (rtf[i] == '{') ++depth;
        if (rtf[i] == '}') --depth;
        if (depth < 1 && rtf.find_first_not_of("\r\n", i + 1) != std::string::npos)
            depths.lowestInside = std::min(depths.lowestInside, depth);
    }
    depths.atEnd = depth;
    return depths;
}

// The depth at the end: 0 when the braces balance.
inline int braceBalance(const std::string& rtf) {
    return braceDepths(rtf).atEnd;
}

}  // namespace testsupport
