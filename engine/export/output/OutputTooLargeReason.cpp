#include "engine/export/output/OutputTooLargeReason.h"

#include <cerrno>

#include "engine/export/output/SizeLimitedFile.h"
#include "foundation/text/TextFormat.h"
#include "package/PartSizeLimits.h"
#include "platform/process/SystemError.h"
#include "resources/UIStringIds.h"

namespace {
// The system keeps no number of its own for EFBIG: its code is told by the errno kept behind it.
bool isPastSystemFileSize(std::int16_t code) {
    return code != 0 && platform::systemErrorBehind(code) == EFBIG;
}
}  // namespace

bool isOutputTooLarge(std::int16_t code) {
    return code == kOutputPastSizeLimit || isPastSystemFileSize(code);
}

std::u16string outputTooLargeReason(std::int16_t code, std::uint64_t limit) {
    if (code == kOutputPastSizeLimit)
        return formatUniResourceToString(uistring::kPastProgramSizeLimitReason, byteSizeText(limit).c_str());
    return formatUniResourceToString(uistring::kPastSystemFileSizeReason);
}
