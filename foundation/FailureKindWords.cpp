#include "foundation/FailureKindWords.h"

namespace {
struct KindWord {
    FailureKind kind;
    std::string_view word;
};

// Read both ways: the first row of a word is the kind it reads back as.
constexpr KindWord kKindWords[] = {
    {FailureKind::damaged, "damaged"},
    {FailureKind::notWellFormed, "damaged"},
    {FailureKind::cutShort, "damaged"},
    {FailureKind::protectedFile, "protected"},
    {FailureKind::unreadable, "not read"},
    {FailureKind::tooLarge, "too large"},
    {FailureKind::outOfMemory, "memory"},
    {FailureKind::disk, "disk"},
    {FailureKind::stopped, "stopped"},
    {FailureKind::passedOver, "passed over"},
    {FailureKind::nameNotTaken, "name not taken"},
    {FailureKind::destinationRefused, "destination refused"},
    {FailureKind::unknownFormat, "unknown format"},
    {FailureKind::emptyFile, "empty"},
    {FailureKind::noWriter, "no writer"},
    {FailureKind::declined, "declined"},
    {FailureKind::conversionEnded, "conversion ended"},
    {FailureKind::contentLeftOut, "content left out"},
    {FailureKind::unspecified, "other"},
};
}  // namespace

std::string_view failureKindWord(FailureKind kind) {
    for (const KindWord& row : kKindWords)
        if (row.kind == kind) return row.word;
    return "other";
}

std::optional<FailureKind> failureKindOfWord(std::string_view word) {
    for (const KindWord& row : kKindWords)
        if (row.word == word) return row.kind;
    return std::nullopt;
}
