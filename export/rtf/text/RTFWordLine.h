#pragma once
// Control words gathered and handed to the emitter in one piece. A run's opening is a dozen words
// ("\lang1033\f0\fs24\kerning0"), and every write to the emitter settles the run groups and checks its
// room again: one write for them all costs a fraction of a write for each.
//
// Whatever the emitter is given directly must wait until the words gathered before it are sent (send).
#include <cstddef>
#include <string_view>

#include "export/rtf/text/RTFComposedWord.h"

class CRTFFile;

class RTFWordLine {
public:
    explicit RTFWordLine(CRTFFile& out) : out(out) {}
    RTFWordLine(const RTFWordLine&) = delete;
    RTFWordLine& operator=(const RTFWordLine&) = delete;

    // A word as it stands ("\\b"), and a word followed by its number ("\\fs", 24: "\\fs24").
    void add(std::string_view word);
    void add(std::string_view word, long long value);
    // Hands the words gathered to the emitter.
    void send();

private:
    static constexpr std::size_t kRoom = 256;
    CRTFFile& out;
    char text[kRoom];
    std::size_t length = 0;
};
