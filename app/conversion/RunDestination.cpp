#include "app/conversion/RunDestination.h"

namespace {
PascalWString gRunDestination{};
std::u16string gShownOutput;
}  // namespace

void setRunDestination(const PascalWString& folder, const std::u16string& shownOutput) {
    gRunDestination = folder;
    gShownOutput = folder.length() > 0 ? shownOutput : std::u16string();
}

const PascalWString* runDestination() {
    return gRunDestination.length() > 0 ? &gRunDestination : nullptr;
}

const std::u16string& runOutputShownName() {
    return gShownOutput;
}
