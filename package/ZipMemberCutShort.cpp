/*
 * Builds the worded reason for a truncated member first, then throws; if memory runs out for the
 * words, the same code and kind go out without them.
 */
#include "package/ZipMemberCutShort.h"

#include <new>

#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "foundation/text/TextFormat.h"
#include "resources/UIStringIds.h"

void raiseMemberCutShort(const std::string& member, std::uint64_t given, std::uint64_t stated, std::int32_t line) {
    std::u16string reason;
    try {
        // The to_string temporaries live until this whole statement ends, so their c_str pointers
        // stay valid throughout the formatting.
        reason = formatUniResourceToString(uistring::kPartCutShortReason, member.c_str(), std::to_string(given).c_str(),
                                           std::to_string(stated).c_str());
    } catch (const std::bad_alloc&) {
        // Without memory for its words, the code, unit and kind still tell the failure.
        CFail failure(result::kNullObject, line, unit::kUnzip);
        failure.kind = FailureKind::cutShort;
        throw failure;
    }
    throwFailOfKind(result::kNullObject, FailureKind::cutShort, line, unit::kUnzip, reason);
}
