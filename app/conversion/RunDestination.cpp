#include "app/conversion/RunDestination.h"

namespace {
PascalWString gRunDestination{};
}  // namespace

void setRunDestination(const PascalWString& folder) {
    gRunDestination = folder;
}

const PascalWString* runDestination() {
    return gRunDestination.length() > 0 ? &gRunDestination : nullptr;
}
