#pragma once
// One style of a WordprocessingML style sheet, one conditional part of a table style (its first row,
// its bands, a corner cell ...), or the document defaults: the records the style states (character,
// paragraph and section formatting; a table style's table, row and cell properties sit in the row set
// of its paragraph record), its identifiers and its flags. Each record marks in its change bits the
// fields the style sets, so that the chain merges copy only those.
//
// The formatting is held in a style record of some 14 KB whatever the style says, mostly zeros. Once a
// style of the sheet is read its record waits packed (PackedRecord) until the styles are published
// (publishStyles); the engine's style table then takes it, again packed, and the import reads it from
// there (CWordMLImporter::styleRecord): a style costs about what it states, held once. A conditional
// part's record becomes a sub-style of its style's record and stays where it is; the document
// defaults are never published and keep theirs.
//
// The property readers take a style (or a list level) as the owner of a w:pPr: the w:rPr and w:sectPr
// inside it go to the owner's character and section records.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/records/PackedRecord.h"
#include "model/records/character/XForm.h"
#include "model/records/paragraph/XRule.h"
#include "model/records/section/XPage.h"
#include "model/tables/XStyle.h"

// Style types of the "type" attribute.
namespace styletype {
constexpr std::int16_t kUnknown = 0;
constexpr std::int16_t kParagraph = 2;
constexpr std::int16_t kCharacter = 3;
constexpr std::int16_t kTable = 4;
constexpr std::int16_t kNumbering = 5;
}  // namespace styletype

// Style flags: one bit per flag element of a style.
namespace styleflag {
constexpr std::uint32_t kAutoRedefine = 0x1;
constexpr std::uint32_t kHidden = 0x2;
constexpr std::uint32_t kSemiHidden = 0x4;
constexpr std::uint32_t kLocked = 0x8;
constexpr std::uint32_t kPersonal = 0x10;
constexpr std::uint32_t kPersonalCompose = 0x20;
constexpr std::uint32_t kPersonalReply = 0x40;
constexpr std::uint32_t kQuickFormat = 0x80;
constexpr std::uint32_t kUnhideWhenUsed = 0x100;
}  // namespace styleflag

// The conditional parts of a table style. The bits 0x1 to 0x800 are those a cell's conditional-format
// mask selects; the whole-table part is kept but never selected.
namespace tablepart {
constexpr std::int16_t kFirstRow = 0x1;
constexpr std::int16_t kLastRow = 0x2;
constexpr std::int16_t kFirstColumn = 0x4;
constexpr std::int16_t kLastColumn = 0x8;
constexpr std::int16_t kBand1Vertical = 0x10;
constexpr std::int16_t kBand2Vertical = 0x20;
constexpr std::int16_t kBand1Horizontal = 0x40;
constexpr std::int16_t kBand2Horizontal = 0x80;
constexpr std::int16_t kNorthEastCell = 0x100;
constexpr std::int16_t kNorthWestCell = 0x200;
constexpr std::int16_t kSouthEastCell = 0x400;
constexpr std::int16_t kSouthWestCell = 0x800;
constexpr std::int16_t kWholeTable = 0x1000;
// A table style keeps one part of each kind above: twelve a cell can select and the whole table.
constexpr std::size_t kMaxParts = 13;
}  // namespace tablepart

// The part kind of a w:tblStylePr "type" (names compared by the name rule); 0 for any other value.
std::int16_t tableStylePartKind(const char* type);

struct TStyle;

// The conditional parts of one table style, in document order; it owns them.
class TStyleList {
public:
    // Appends the first part of each kind. A part of a kind already held, or of no kind, is dropped: a cell
    // takes the first part of its kind, so no cell could ever be formatted by it.
    void addPart(std::unique_ptr<TStyle> part);
    // The part at a 0-based position; null outside the list.
    TStyle* partAt(std::size_t position) const;
    // The first part of the kind; null when none.
    TStyle* findPart(std::int16_t kind) const;
    std::size_t count() const { return parts.size(); }

private:
    std::vector<std::unique_ptr<TStyle>> parts;
};

struct TStyle {
    // Records at their starting values (the section record with the 8.5 x 11 inch page), no texts.
    explicit TStyle(std::int16_t partKind = 0);
    TStyle(const TStyle&) = delete;
    TStyle& operator=(const TStyle&) = delete;

    // Packs the record once the style is read; the record is null from then on.
    void pack();
    // Takes the record back from its packed form, for publishing to complete it; nothing while it is held.
    void unpack();

    // The record that holds the formatting while the style reads it or publishing completes it; null
    // while it is packed and once publishing handed it to the style table.
    OwnedXStyle record;
    PackedRecord packed;  // the record while it waits for publishing
    // The record's formatting while the style holds it: its own record, or for a conditional part the
    // sub-style its style's record holds. A packed or published style has none (CFail 22): it is read
    // through CWordMLImporter::styleRecord.
    XForm& form() const { return heldRecord().styleForm; }
    XRule& rule() const { return heldRecord().styleRule; }
    XPage& page() const { return heldRecord().stylePage; }
    XStyle* held = nullptr;  // the record of form(), rule() and page(); null when there is none
    std::int32_t tablePosition = 0;  // 1-based place in the engine's style table once published; 0 before

    TStyleList parts;            // a table style's conditional parts; empty for other styles
    std::int16_t partKind = 0;   // the part bit of a conditional part; 0 otherwise
    std::int16_t type = styletype::kUnknown;
    std::int16_t isDefault = 0;  // 1: the default style of its type
    std::string styleId;  // the key of every look-up; empty when the style has none
    std::string name;
    std::string basedOn;  // each empty when not given
    std::string next;
    std::string link;
    std::int32_t index = 0;  // 1-based place in the style sheet; 0 for parts and the defaults
    std::int32_t uiPriority = 0;
    std::uint32_t flags = 0;
    // Its list membership names a level but no list: the list is the one its basedOn chain names.
    bool listFromBase = false;

private:
    XStyle& heldRecord() const;
};
