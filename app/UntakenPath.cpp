#include "app/UntakenPath.h"

#include "app/FailureReport.h"
#include "foundation/CFail.h"
#include "foundation/files/FileFailureCause.h"
#include "foundation/text/PascalWString.h"

namespace {
constexpr std::uint16_t kPathTooLong = 30413;  // "Could not take '%s' as a file to convert: its path is longer ..."
constexpr std::uint16_t kNotTaken = 30417;     // "Could not take '%s' as a file to convert: %u."
}  // namespace

void reportUntakenPath(const std::string& path, std::int16_t code) {
    if (code == result::kNameTooLong) {
        reportFailureResource(nullptr, kPathTooLong, messageflags::kStopOk, path.c_str(), kPascalCapacity);
        return;
    }
    const std::u16string cause = fileFailureCause(code, FileAccess::reading);
    reportFailureResource(nullptr, kNotTaken, messageflags::kStopOk, path.c_str(), cause.c_str());
}
