#include "import/wordml/properties/PropertyMerges.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "foundation/FieldMask.h"
#include "model/records/MadeOncePerTable.h"
#include "model/records/RecordTables.h"

namespace {

constexpr int kFaceBit = 13;
constexpr int kFaceComplexBit = 14;
constexpr int kFirstCellBit = 33;
constexpr int kLastCellBit = 51;

constexpr std::uint64_t wordBit(int bit) {
    return std::uint64_t{1} << (kFieldMaskBits - 1 - bit);
}

// The bits in [first, last] but the excluded ones, as a mask word: worked out while compiling, since a
// merge runs for every style of every paragraph and run.
constexpr std::uint64_t bitsBetween(int first, int last, std::initializer_list<int> excluded = {}) {
    std::uint64_t wanted = 0;
    for (int bit = first; bit <= last; ++bit) wanted |= wordBit(bit);
    for (const int bit : excluded) wanted &= ~wordBit(bit);
    return wanted;
}

// A table's rows by their change bits, made once per table: a merge visits only the bits its source marks
// (a few of some fifty), not every row of the table.
class RowsByBit {
public:
    explicit RowsByBit(const RecordTable& table) {
        for (const FieldSpec& field : table.fields) {
            if (field.bit != kAlways && field.bit >= 0 && field.bit < kFieldMaskBits) {
                byBit[field.bit].push_back(&field);
                bitsWithRows |= wordBit(field.bit);
            }
        }
    }
    const std::vector<const FieldSpec*>& rowsOf(int bit) const { return byBit[static_cast<std::size_t>(bit)]; }
    // The bits that some row has: a merge marks in the target only those it copied.
    std::uint64_t markable() const { return bitsWithRows; }

private:
    std::array<std::vector<const FieldSpec*>, kFieldMaskBits> byBit;
    std::uint64_t bitsWithRows = 0;
};

// Copies the rows of a record table whose bits are wanted and marked in the source, and marks them in
// the target. The change mask is each record's first member; rows are disjoint members, so the order
// they are copied in does not matter.
template <typename Record>
bool mergeByTable(const RowsByBit& rows, Record* target, const Record* source, std::uint64_t wanted) {
    const std::uint64_t marked = maskWord(source->changeBits) & wanted & rows.markable();
    // Most sources (a style's section or paragraph part) mark nothing.
    if (marked == 0) return false;
    for (std::uint64_t left = marked; left != 0;) {
        const int bit = std::countl_zero(left);
        left &= ~wordBit(bit);
        for (const FieldSpec* field : rows.rowsOf(bit))
            std::memcpy(fieldAddress(*field, target), fieldAddress(*field, source), field->size);
    }
    storeMaskWord(target->changeBits, maskWord(target->changeBits) | marked);
    return true;
}

struct MemberSpan {
    int bit;
    std::size_t offset;
    std::size_t size;
};

#define VDK_ROWS_MEMBER(bit, member) MemberSpan{bit, offsetof(XRows, member), sizeof(XRows::member)}
#define VDK_ROWS_SIDE(bit, member, side) \
    MemberSpan{bit, offsetof(XRows, member) + offsetof(decltype(XRows::member), side), sizeof(decltype(XRows::member)::side)}
#define VDK_CELL_MEMBER(bit, member) MemberSpan{bit, offsetof(XRow, member), sizeof(XRow::member)}
#define VDK_CELL_SIDE(bit, member, side) \
    MemberSpan{bit, offsetof(XRow, member) + offsetof(decltype(XRow::member), side), sizeof(decltype(XRow::member)::side)}

// The row set's own fields by bit; borders and margins one bit per side, in memory order.
constexpr MemberSpan kRowsMembers[] = {
    VDK_ROWS_MEMBER(0, styleTag),
    VDK_ROWS_MEMBER(1, grid),
    VDK_ROWS_MEMBER(2, tblpPr),
    VDK_ROWS_MEMBER(3, tblOverlap),
    VDK_ROWS_MEMBER(4, tblRtl),
    VDK_ROWS_MEMBER(5, bidiVisual),
    VDK_ROWS_MEMBER(6, tblStyleRowBandSize),
    VDK_ROWS_MEMBER(7, tblStyleColBandSize),
    VDK_ROWS_MEMBER(8, tblW),
    VDK_ROWS_MEMBER(9, jc),
    VDK_ROWS_MEMBER(10, tblCellSpacing),
    VDK_ROWS_MEMBER(11, tblInd),
    VDK_ROWS_SIDE(12, tblBorders, top),
    VDK_ROWS_SIDE(13, tblBorders, left),
    VDK_ROWS_SIDE(14, tblBorders, bottom),
    VDK_ROWS_SIDE(15, tblBorders, right),
    VDK_ROWS_SIDE(16, tblBorders, insideH),
    VDK_ROWS_SIDE(17, tblBorders, insideV),
    VDK_ROWS_MEMBER(18, shd),
    VDK_ROWS_MEMBER(19, tblLayout),
    VDK_ROWS_SIDE(20, tblCellMar, top),
    VDK_ROWS_SIDE(21, tblCellMar, left),
    VDK_ROWS_SIDE(22, tblCellMar, bottom),
    VDK_ROWS_SIDE(23, tblCellMar, right),
    VDK_ROWS_MEMBER(24, tblLook),
    VDK_ROWS_MEMBER(25, divId),
    VDK_ROWS_MEMBER(26, gridBefore),
    VDK_ROWS_MEMBER(27, gridAfter),
    VDK_ROWS_MEMBER(28, wBefore),
    VDK_ROWS_MEMBER(29, wAfter),
    VDK_ROWS_MEMBER(30, cantSplit),
    VDK_ROWS_MEMBER(31, trHeight),
    VDK_ROWS_MEMBER(32, tblHeader),
    VDK_ROWS_MEMBER(52, rows),
    VDK_ROWS_MEMBER(kRowsWholeCellsBit, cells),
};

// A cell's fields by the bit of its row set that governs them.
constexpr MemberSpan kCellMembers[] = {
    VDK_CELL_MEMBER(33, tcW),
    VDK_CELL_MEMBER(34, gridSpan),
    VDK_CELL_MEMBER(35, hmerge),
    VDK_CELL_MEMBER(36, vmerge),
    VDK_CELL_SIDE(37, tcBorders, top),
    VDK_CELL_SIDE(38, tcBorders, left),
    VDK_CELL_SIDE(39, tcBorders, bottom),
    VDK_CELL_SIDE(40, tcBorders, right),
    VDK_CELL_SIDE(41, tcBorders, insideH),
    VDK_CELL_SIDE(42, tcBorders, insideV),
    VDK_CELL_MEMBER(43, shd),
    VDK_CELL_MEMBER(44, noWrap),
    VDK_CELL_SIDE(45, tcMar, top),
    VDK_CELL_SIDE(46, tcMar, left),
    VDK_CELL_SIDE(47, tcMar, bottom),
    VDK_CELL_SIDE(48, tcMar, right),
    VDK_CELL_MEMBER(49, textFlow),
    VDK_CELL_MEMBER(50, tcFitText),
    VDK_CELL_MEMBER(51, vAlign),
};

#undef VDK_ROWS_MEMBER
#undef VDK_ROWS_SIDE
#undef VDK_CELL_MEMBER
#undef VDK_CELL_SIDE

void copySpan(const MemberSpan& span, void* target, const void* source) {
    std::memcpy(static_cast<unsigned char*>(target) + span.offset, static_cast<const unsigned char*>(source) + span.offset,
                span.size);
}

}  // namespace

bool mergeProperties(XPage* target, const XPage* source) {
    static constexpr std::uint64_t kSectionBits = bitsBetween(0, 41);
    return mergeByTable(madeOncePerTable<RowsByBit>(kXPageTable), target, source, kSectionBits);
}

void mergeRuleProperties(XRule* target, const XRule* source) {
    static constexpr std::uint64_t kParagraphBits = bitsBetween(0, kRuleRowsBit - 1);
    mergeByTable(madeOncePerTable<RowsByBit>(kXRuleTable), target, source, kParagraphBits);
    if (testMaskBit(source->changeBits, kRuleRowsBit) != 1) return;
    // A table style gives every paragraph of its tables its row set: of its 11 KB, the cells past its count
    // are never read, and copying them cost more than all the rest of a paragraph's styles.
    const auto cells = static_cast<std::size_t>(std::clamp<int>(source->rows.rows, 0, kMaxRowCells));
    std::memcpy(static_cast<void*>(&target->rows), &source->rows, offsetof(XRows, cells) + cells * sizeof(XRow));
    setMaskBit(target->changeBits, kRuleRowsBit);
}

void mergeFormProperties(XForm* target, const XForm* source, FaceMerge faceMode) {
    const std::uint32_t face = target->txtFace;
    const std::uint32_t faceComplex = target->txtFaceCs;
    static constexpr std::uint64_t kCharacterBits = bitsBetween(0, 37, {1, 10, 20, 22});
    mergeByTable(madeOncePerTable<RowsByBit>(kXFormTable), target, source, kCharacterBits);
    if (faceMode != FaceMerge::kAdd) return;
    // Added faces: the style's faces join the run's own instead of replacing them.
    if (testMaskBit(source->changeBits, kFaceBit) == 1) target->txtFace = face | source->txtFace;
    if (testMaskBit(source->changeBits, kFaceComplexBit) == 1) target->txtFaceCs = faceComplex | source->txtFaceCs;
}

void mergeRowsProperties(XRows* target, const XRows* source) {
    for (const MemberSpan& span : kRowsMembers) {
        if (testMaskBit(source->changeBits, span.bit) != 1) continue;
        copySpan(span, target, source);
        setMaskBit(target->changeBits, span.bit);
    }
    mergeCellProperties(source->changeBits, &target->defRow, &source->defRow);
}

void mergeCellProperties(const std::uint8_t (&mask)[8], XRow* target, const XRow* source) {
    static_assert(kCellMembers[0].bit == kFirstCellBit && kCellMembers[std::size(kCellMembers) - 1].bit == kLastCellBit);
    for (const MemberSpan& span : kCellMembers) {
        if (testMaskBit(mask, span.bit) == 1) copySpan(span, target, source);
    }
}
