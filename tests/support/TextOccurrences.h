#pragma once
// How often a piece occurs in a text: a line in what a run told, a control word in a written file.
#include <cstddef>
#include <string>

namespace testsupport {

// The places where `piece` starts in `text`.
inline std::size_t occurrences(const std::string& text, const std::string& piece) {
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
    return count;
}

}  // namespace testsupport
