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
    // The kinds below tell why a file was not converted, each set where that was found (its word, for
    // scripts and the report, is in FailureKindWords.h).
    protectedFile,       // a password keeps its content from the program
    tooLarge,            // a file or part larger than the program reads
    disk,                // a disk or folder refused what the conversion writes (full, read-only, not the user's)
    stopped,             // Stop, or a request to end the run, ended its conversion
    passedOver,          // a file of another kind that a folder's walk met
    nameNotTaken,        // an entry of a walk the program cannot take as a file to convert
    destinationRefused,  // its output's place would not take it (a name there already that may not be replaced)
    unknownFormat,       // a file no importer reads (of another kind, named as ours)
    emptyFile,           // a file of no bytes at all
    noWriter,            // its "Convert to" format has no writer
    declined,            // the person chose not to convert it (opened in another application instead)
    conversionEnded,     // the process converting it ended without telling how the file fared
    contentLeftOut,      // converted, but content was left out (a damaged sheet): it counts as failed
};

// Whether the failure is the file's own (its bytes), which the file is told by, rather than the
// program's lack of something.
constexpr bool isDamageKind(FailureKind kind) {
    return kind == FailureKind::damaged || kind == FailureKind::notWellFormed || kind == FailureKind::cutShort;
}
