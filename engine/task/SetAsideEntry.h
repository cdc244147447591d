#pragma once
// An entry a folder walk met and did not keep for the batch: a file of another kind it passed over
// (PassedOverFiles.h), or one it could not take (a name longer than the program holds, a folder met
// again inside itself), which the batch fails. A run that accounts for every input it met (a script's
// report) names each by these.
#include <optional>
#include <string>

#include "foundation/CFail.h"

struct SetAsideEntry {
    std::u16string shown;  // as messages name it ("docs/old.rtf")
    FailureKind kind = FailureKind::passedOver;  // passedOver, or nameNotTaken for one not taken
    std::u16string reason;  // why, in words alone, without its name ("it is a file of another kind")
    // Not taken: the line the batch tells it by ("Could not take 'docs/…' as a file to convert: …").
    std::u16string told;
    std::optional<CFail> failure;  // what refused it, when it could not be taken; none when passed over

    bool untaken() const { return failure.has_value(); }
};
