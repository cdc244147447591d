#include "engine/task/PassedOverFiles.h"

#include "engine/task/ReportLog.h"
#include "foundation/text/TextFormat.h"
#include "resources/UIStringIds.h"

std::u16string passedOverFilesText(std::int32_t count) {
    if (count == 1) return formatUniResourceToString(uistring::kOnePassedOver);
    return formatUniResourceToString(uistring::kManyPassedOver, static_cast<int>(count));
}

void logPassedOverFiles(CFile& log, std::int32_t count) {
    if (count <= 0) return;
    printResourceLine(log, uistring::kPassedOverLogLine, logText(passedOverFilesText(count)).c_str());
}
