#pragma once
// Two rectangles alike in all four sides, for the checks of a picture's frame and natural size.
#include "model/records/ValueRecords.h"

namespace picturetest {

inline bool sameRect(const LongRect& a, const LongRect& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

}  // namespace picturetest
