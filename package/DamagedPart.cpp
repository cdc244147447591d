#include "package/DamagedPart.h"

#include "foundation/CFail.h"
#include "foundation/language/UIStrings.h"
#include "foundation/text/TextFormat.h"
#include "package/CRelationshipsTable.h"
#include "package/CUnzipper.h"
#include "package/PartState.h"
#include "resources/UIStringIds.h"

namespace {
constexpr std::int32_t kReasonUnits = 1024;

// The reasons told with the part's name alone, by the code the read answered; any other code the read
// kept nothing for is data that cannot be unpacked whole (uistring::kDamagedPartReason).
struct CodeReason {
    std::int16_t code;
    std::uint16_t text;
};
constexpr CodeReason kPartReasons[] = {
    {CUnzipper::kEncrypted, uistring::kEncryptedPartReason},
    {CUnzipper::kEmptyMember, uistring::kEmptyPartReason},
    {CUnzipper::kHeadersDisagree, uistring::kPartHeadersDisagreeReason},
    {CUnzipper::kLocalHeaderNamesAnother, uistring::kPartMisplacedReason},
};

// What the read of the part found and kept for this code (CRelationshipsTable::failureFoundIn); null when
// it kept nothing, or something found by another read.
const CFail* failureFoundFor(const CRelationshipsTable& package, std::int16_t code, const std::string& part) {
    const CFail* found = package.failureFoundIn(part);
    return found != nullptr && found->error == code ? found : nullptr;
}

// Whether the code is a lack of memory, with nothing found in the part: 12 is also XML that does not
// parse, which the read keeps as the part's failure (CRelationshipsTable::failureFoundIn).
bool isLackOfMemory(const CRelationshipsTable& package, std::int16_t code, const std::string& part) {
    return code == result::kOutOfMemory && package.failureFoundIn(part) == nullptr;
}
}  // namespace

std::u16string damagedPartReason(const CRelationshipsTable& package, std::int16_t code, const std::string& part) {
    char16_t text[kReasonUnits];
    if (isDamagedPackage(code)) return loadUniText(text, uistring::kDamagedPackageReason);
    // What the read found in the part, in the words it was found with: damage, XML it refused, a size past
    // the limits, a packing method not unpacked.
    if (const CFail* found = failureFoundFor(package, code, part); found != nullptr && found->reason)
        return *found->reason;
    std::uint16_t reason = uistring::kDamagedPartReason;
    for (const CodeReason& row : kPartReasons)
        if (row.code == code) reason = row.text;
    // The whole name is told, however long: a part's name may take up to 65,535 bytes.
    return formatUniResourceToString(reason, part.c_str());
}

void raiseIfLackOfMemory(const CRelationshipsTable& package, std::int16_t code, const std::string& part,
                         std::int32_t line, const char* unit) {
    if (!isLackOfMemory(package, code, part)) return;
    CFail failure(code, line, unit);
    failure.kind = FailureKind::outOfMemory;
    throw failure;
}

void raiseDamagedPart(const CRelationshipsTable& package, std::int16_t code, const std::string& part,
                      std::int32_t line, const char* unit) {
    // A lack of memory is the program's, not the part's: it passes on as one, never told as damage.
    raiseIfLackOfMemory(package, code, part, line, unit);
    throwFailOfKind(code, damagedPartKind(package, code, part), line, unit, damagedPartReason(package, code, part));
}

FailureKind damagedPartKind(const CRelationshipsTable& package, std::int16_t code, const std::string& part) {
    // Of the kind the read found; a refusal for size that kept no words (no memory for them, or a reader
    // that refused the part before reading it) is still one.
    const CFail* found = failureFoundFor(package, code, part);
    return found != nullptr                        ? found->kind
           : code == CUnzipper::kRefusedForSize ? FailureKind::tooLarge
                                                 : FailureKind::damaged;
}
