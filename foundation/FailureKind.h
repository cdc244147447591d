#pragma once
// What went wrong, as the code that found the failure knows it. A result code may stand for several
// failures (12 is a failed allocation, and also a package without a zip directory or XML that does not
// parse), so a caller that answers for a failure (tells the file damaged, or lets a lack of memory pass
// on) decides by its kind, and tells it with the words it was raised with, never by its code.
#include <cstdint>

enum class FailureKind : std::uint8_t {
    unspecified,    // told by its code, and by its reason when it carries one
    outOfMemory,    // an allocation failed
    unreadable,     // a file could not be opened or read; the reason says why
    damaged,        // bytes that are not what their format says; the reason says which and how
    notWellFormed,  // text that does not parse as XML
    cutShort,       // data that ends before the size stated for it
};

// Whether the failure is the file's own (its bytes), which the file is told by, rather than the
// program's lack of something.
constexpr bool isDamageKind(FailureKind kind) {
    return kind == FailureKind::damaged || kind == FailureKind::notWellFormed || kind == FailureKind::cutShort;
}
