#include "engine/task/PassedOverFiles.h"

#include "engine/task/ReportLog.h"
#include "foundation/text/TextFormat.h"

namespace {
constexpr std::uint16_t kOnePassedOverText = 30930;    // "1 file of another kind was passed over"
constexpr std::uint16_t kManyPassedOverText = 30931;   // "%d files of other kinds were passed over"
constexpr std::uint16_t kPassedOverLogLine = 30932;    // "# %s\n"
}  // namespace

std::u16string passedOverFilesText(std::int32_t count) {
    if (count == 1) return formatUniResourceToString(kOnePassedOverText);
    return formatUniResourceToString(kManyPassedOverText, static_cast<int>(count));
}

void logPassedOverFiles(CFile& log, std::int32_t count) {
    if (count <= 0) return;
    printResourceLine(log, kPassedOverLogLine, logText(passedOverFilesText(count)).c_str());
}
