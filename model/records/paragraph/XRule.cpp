/*
 * Starts, copies and compares paragraph records and their frame and level parts. bytesInUse ends a
 * record at its last table cell in use and gives that length to copyXRule and sameBytesInUse,
 * while equalXRule goes by the field table instead.
 */
#include "model/records/paragraph/XRule.h"

#include <algorithm>
#include <cstring>

#include "foundation/FieldMask.h"
#include "model/records/RecordFields.h"
#include "model/records/RecordTables.h"
#include "model/records/SameBytes.h"

void initXRule(XRule* rule) {
    initRecordOnce(kXRuleTable, rule);
    setMaskBit(rule->changeBits, kWidowControlBit);
}

void startXRuleInUse(XRule* rule) {
    // Built on the first call; later calls pay for the copy alone.
    static const XRule start = [] {
        XRule made;
        initXRule(&made);
        return made;
    }();
    copyXRule(rule, &start);
}

std::size_t bytesInUse(const XRule& rule) {
    // A count of -1 becomes 0 and one above kMaxRowCells becomes kMaxRowCells, so the length never
    // runs past the record.
    const auto cells = static_cast<std::size_t>(std::clamp<int>(rule.rows.rows, 0, kMaxRowCells));
    return offsetof(XRule, rows) + offsetof(XRows, cells) + cells * sizeof(XRow);
}

XRule* copyXRule(XRule* dst, const XRule* src) {
    std::memcpy(static_cast<void*>(dst), src, bytesInUse(*src));
    return dst;
}

bool sameBytesInUse(const XRule& a, const XRule& b) {
    const std::size_t size = bytesInUse(a);
    return size == bytesInUse(b) && std::memcmp(&a, &b, size) == 0;
}

bool equalXRule(const XRule& a, const XRule& b) {
    return equalRecords(kXRuleTable, &a, &b);
}

XFrame* copyXFrame(XFrame* dst, const XFrame* src) {
    *dst = *src;
    return dst;
}

bool equalXFrame(const XFrame& a, const XFrame& b) {
    return sameBytes(a, b);
}

bool equalXLevel(const XLevel& a, const XLevel& b) {
    return sameBytes(a, b);
}
