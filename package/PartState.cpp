/*
 * Sorts the codes that reading a part answers into read, missing and damaged, and raises the
 * failures for a part or relationship that is referred to but absent. Both failures are raised
 * with the damaged kind.
 */
#include "package/PartState.h"

#include "foundation/CFail.h"
#include "foundation/text/TextFormat.h"
#include "package/CUnzipper.h"
#include "package/ZipFailureCodes.h"
#include "resources/UIStringIds.h"

namespace {
constexpr std::int16_t kFileNotFound = 2;
constexpr std::int16_t kFolderNotFound = 3;
}  // namespace

PartState partStateOf(std::int16_t code) {
    if (code == 0) return PartState::read;
    // Only these three codes mean missing; every other nonzero code falls through to damaged, so
    // an unfamiliar one is not mistaken for an absent part.
    if (code == zipfailure::kNoSuchMember || code == kFileNotFound || code == kFolderNotFound) return PartState::missing;
    return PartState::damaged;
}

bool isDamagedPackage(std::int16_t code) {
    return code == CUnzipper::kDamagedDirectory;
}

void raiseMissingPart(std::int16_t code, std::uint16_t reasonText, const std::string& part, std::int32_t line,
                      const char* unit) {
    throwFailOfKind(code, FailureKind::damaged, line, unit, formatUniResourceToString(reasonText, part.c_str()));
}

void raiseMissingRelationship(const std::string& id, const std::string& holderPart, std::int32_t line,
                              const char* unit) {
    // An id that was not found brings no read code with it, so the code is fixed here.
    throwFailOfKind(result::kNullObject, FailureKind::damaged, line, unit,
                    formatUniResourceToString(uistring::kMissingRelationshipReason, id.c_str(), holderPart.c_str()));
}
