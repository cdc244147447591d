#include "app/windows/ClosingAfterBatch.h"

#include "foundation/text/TextFormat.h"

namespace {
constexpr std::uint16_t kWillCloseAfterBatch = 30722;  // "Vostrandimeko will close when this batch ends."

// The program's windows run on one thread.
bool gCloseAfterBatch = false;
}  // namespace

void closeAfterBatch() {
    gCloseAfterBatch = true;
}

bool closingAfterBatch() {
    return gCloseAfterBatch;
}

void forgetCloseAfterBatch() {
    gCloseAfterBatch = false;
}

std::u16string closingAfterBatchNotice() {
    return formatUniResourceToString(kWillCloseAfterBatch);
}
