#pragma once
// An RTF file's bytes without the minute it was made and revised at ({\creatim ...} and {\revtim ...}):
// two conversions compared with each other may fall on either side of a minute.
#include <string>

namespace testsupport {

inline std::string rtfWithoutTimes(std::string rtf) {
    for (const char* group : {"{\\creatim", "{\\revtim"}) {
        const std::size_t at = rtf.find(group);
        const std::size_t end = at == std::string::npos ? at : rtf.find('}', at);
        if (end != std::string::npos) rtf.erase(at, end + 1 - at);
    }
    return rtf;
}

}  // namespace testsupport
