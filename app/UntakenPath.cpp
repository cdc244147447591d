#include "app/UntakenPath.h"

#include "app/FailureReport.h"
#include "foundation/CFail.h"
#include "foundation/files/FileFailureCause.h"
#include "foundation/text/PascalWString.h"
#include "foundation/text/TextFormat.h"
#include "platform/files/FileName.h"

namespace {
constexpr std::uint16_t kPathTooLong = 30413;  // "Could not take '%h' as a file to convert: its path is longer ..."
constexpr std::uint16_t kNotTaken = 30417;     // "Could not take '%h' as a file to convert: %u."
}  // namespace

std::u16string untakenPathText(const std::string& path, std::int16_t code) {
    const std::u16string name = platform::fileNameFromBytes(path);
    if (code == result::kNameTooLong) return formatUniResourceToString(kPathTooLong, name.c_str(), kPascalCapacity);
    const std::u16string cause = fileFailureCause(code, FileAccess::reading);
    return formatUniResourceToString(kNotTaken, name.c_str(), cause.c_str());
}

void reportUntakenPath(const std::string& path, std::int16_t code) {
    reportFailureText(nullptr, u"%u", messageflags::kStopOk, untakenPathText(path, code).c_str());
}
