#include "app/windows/ClosingAfterBatch.h"

#include "foundation/text/TextFormat.h"
#include "resources/UIStringIds.h"

namespace {
// The program's windows run on one thread.
bool gCloseAfterBatch = false;
bool gClosingBatchFailed = false;
}  // namespace

void closeAfterBatch() {
    if (!gCloseAfterBatch) gClosingBatchFailed = false;
    gCloseAfterBatch = true;
}

bool closingAfterBatch() {
    return gCloseAfterBatch;
}

void forgetCloseAfterBatch() {
    gCloseAfterBatch = false;
}

std::u16string closingAfterBatchNotice() {
    return formatUniResourceToString(uistring::kWillCloseAfterBatch);
}

void noteBatchEndedWhileClosing(bool everyFileConverted) {
    if (!everyFileConverted) gClosingBatchFailed = true;
}

int statusAfterClosingBatch() {
    return gClosingBatchFailed ? 1 : 0;
}
